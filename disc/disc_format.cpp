#include "disc/disc_format.h"

#include "core/gbk_text.h"

namespace lum {

namespace {

constexpr double kTolerance = 1e-7;

struct FormatRule {
  const char* format;
  const char* kbps;  // nullptr: any
  const char* khz;   // nullptr: any
  bool at_least_48_khz;
};

const FormatRule& rule_of(DiscKind kind) {
  static const FormatRule rules[kDiscKindCount] = {
      {"dts", "1510", "48", false},
      {"mlp", nullptr, nullptr, false},
      {"wav", nullptr, nullptr, true},
      {"ac3", "448", "48", false},
  };
  return rules[static_cast<int>(kind) - 1];
}

}  // namespace

std::string disc_format_word(DiscKind kind) { return rule_of(kind).format; }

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
  const FormatRule& r = rule_of(kind);
  if (info.format != r.format) return false;
  if (!meets_channel_rule(sound, channel_count_of(info))) return false;
  if (r.kbps && info.kbps != r.kbps) return false;
  if (r.khz && info.khz != r.khz) return false;
  if (r.at_least_48_khz && text::leading_number(info.khz) - 48 < -kTolerance) return false;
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

}  // namespace lum
