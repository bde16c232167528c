#include "common/phase_shifter.h"

#include <cmath>

#include "common/tool_failure.h"

namespace lumt {
namespace {

constexpr int kHalfLength = 127;  // 255 taps: flat 90 degrees from about 60 Hz at 48 kHz

bool is_surround(AVChannel ch) {
  switch (ch) {
    case AV_CHAN_FRONT_LEFT:
    case AV_CHAN_FRONT_RIGHT:
    case AV_CHAN_FRONT_CENTER:
    case AV_CHAN_LOW_FREQUENCY:
    case AV_CHAN_LOW_FREQUENCY_2:
    case AV_CHAN_FRONT_LEFT_OF_CENTER:
    case AV_CHAN_FRONT_RIGHT_OF_CENTER:
      return false;
    default:
      return true;
  }
}

}  // namespace

PhaseShifter::PhaseShifter(const AVChannelLayout& layout)
    : channels_(layout.nb_channels), half_(kHalfLength), to_skip_(kHalfLength) {
  av_channel_layout_copy(&layout_, &layout);
  for (int i = 0; i < channels_; ++i) surround_.push_back(is_surround(av_channel_layout_channel_from_index(&layout, i)));
  const int length = 2 * half_ + 1;
  taps_.assign(length, 0.0f);
  for (int n = -half_; n <= half_; ++n) {
    if (n % 2 == 0) continue;
    const double ideal = 2.0 / (M_PI * n);
    const double x = double(n + half_) / (length - 1);
    const double blackman = 0.42 - 0.5 * std::cos(2 * M_PI * x) + 0.08 * std::cos(4 * M_PI * x);
    taps_[n + half_] = float(ideal * blackman);
  }
  history_.assign(channels_, std::vector<float>(2 * size_t(length), 0.0f));
  out_ = av_frame_alloc();
}

PhaseShifter::~PhaseShifter() {
  av_frame_free(&out_);
  av_channel_layout_uninit(&layout_);
}

const AVFrame* PhaseShifter::run(const float* const* planes, int count) {
  const int length = int(taps_.size());
  av_frame_unref(out_);
  out_->format = AV_SAMPLE_FMT_FLTP;
  av_channel_layout_copy(&out_->ch_layout, &layout_);
  out_->nb_samples = count > 0 ? count : 1;
  check_av(av_frame_get_buffer(out_, 0), "out of memory");
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const bool keep = to_skip_ == 0;
    for (int ch = 0; ch < channels_; ++ch) {
      // Ring of the last `length` inputs, stored twice so that the window
      // [pos_ + 1, pos_ + length] is always contiguous; newest at the end.
      float* h = history_[ch].data();
      const float x = planes ? planes[ch][i] : 0.0f;
      h[pos_] = x;
      h[pos_ + length] = x;
      if (!keep) continue;
      const float* window = h + pos_ + 1;  // window[length - 1] is the newest
      float v;
      if (surround_[ch]) {
        double acc = 0;
        for (int k = (half_ + 1) % 2; k < length; k += 2) acc += taps_[k] * window[length - 1 - k];
        v = float(acc);
      } else {
        v = window[length - 1 - half_];
      }
      reinterpret_cast<float*>(out_->extended_data[ch])[written] = v;
    }
    pos_ = (pos_ + 1) % length;
    if (keep) ++written; else --to_skip_;
  }
  out_->nb_samples = written;
  return out_;
}

const AVFrame* PhaseShifter::process(const AVFrame* in) {
  return run(reinterpret_cast<const float* const*>(in->extended_data), in->nb_samples);
}

const AVFrame* PhaseShifter::flush() { return run(nullptr, half_); }

}  // namespace lumt
