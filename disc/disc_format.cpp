#include "disc/disc_format.h"

#include <cstdio>

#include "core/encoding.h"
#include "core/gbk_text.h"
#include "project/dvd_video_lpcm.h"

namespace lum {

namespace {

constexpr double kTolerance = 1e-7;

}  // namespace

std::string disc_format_word(DiscKind kind) { return disc_kind_info(kind).in_form.format; }

bool meets_channel_rule(SoundType sound, double channels) {
  switch (sound) {
    case SoundType::Surround:
      return channels - 5 >= -kTolerance;
    case SoundType::Stereo:
      return channels - 2 <= kTolerance;
    case SoundType::Mixed:
      return true;
  }
  return false;
}

bool meets_disc_format(DiscKind kind, SoundType sound, const StreamInfo& info) {
  const TrackInForm& r = disc_kind_info(kind).in_form;
  if (info.format != r.format) return false;
  if (!meets_channel_rule(sound, channel_count_of(info))) return false;
  if (r.kbps && info.kbps != r.kbps) return false;
  if (r.khz && info.khz != r.khz) return false;
  if (r.at_least_48_khz && text::leading_number(info.khz) - 48 < -kTolerance) return false;
  // A WAV goes onto an Audio-DVD as it is only when a DVD-Video title can
  // carry it as LPCM; others are converted to a form it can.
  if (kind == DiscKind::AudioDvd &&
      !dvd_video_lpcm::fits(sample_rate_hz_of(info), speaker_count_of(info),
                            static_cast<int>(text::leading_number(info.bits))))
    return false;
  return true;
}

float total_gigabytes(int64_t bytes) {
  return static_cast<float>(text::round_to(static_cast<double>(bytes) / (1LL << 30), 3));
}

bool disc_is_full(DiscCapacity capacity, float total_gb) {
  // The total is held in single precision, where 7.2 lies further than the
  // tolerance below 7.2 itself: the limit is compared in the same precision.
  return total_gb - static_cast<float>(capacity_limit_gb(capacity)) >= -kTolerance;
}

std::string over_capacity_note(DiscCapacity capacity, int64_t total_bytes) {
  const double gib = static_cast<double>(total_bytes) / (1LL << 30);
  const double holds = disc_holds_gib(capacity);
  if (gib <= holds) return {};
  char figures[64];
  std::snprintf(figures, sizeof figures, "%.2fG", gib);
  const char* disc = capacity == DiscCapacity::Dvd9 ? "DVD9" : "DVD5";
  return G("\r\n\r\n注意：曲目共 ") + figures + G("，超过") + disc + G("光盘能容纳的 ") +
         text::number_text(holds) + G("G，刻录前请减少曲目！");
}

}  // namespace lum
