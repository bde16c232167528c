#include "common/phase_shifter.h"

#include <cmath>

#include "common/tool_failure.h"

namespace lumt {
namespace {

constexpr int kHalfLength = 127;  // 255 taps: flat 90 degrees from about 60 Hz at 48 kHz
// Odd, so that the taps next to the centre are the non-zero ones (see run()).
static_assert(kHalfLength % 2 == 1);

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
  // The non-zero taps, oldest sample first, for the per-parity windows.
  for (int k = length - 1; k >= 0; --k)
    if ((k - half_) % 2 != 0) phase_taps_.push_back(taps_[size_t(k)]);
  parity_history_.assign(size_t(channels_) * 2, std::vector<float>(2 * phase_taps_.size(), 0.0f));
  out_ = new_frame();
}

PhaseShifter::~PhaseShifter() {
  av_channel_layout_uninit(&layout_);
}

// Sum of products over one contiguous window, with several partial sums so
// that the compiler keeps the multiply-adds in flight.
static float dot(const float* a, const float* b, int n) {
  float s[8] = {};
  int i = 0;
  for (; i + 8 <= n; i += 8)
    for (int k = 0; k < 8; ++k) s[k] += a[i + k] * b[i + k];
  float acc = 0;
  for (; i < n; ++i) acc += a[i] * b[i];
  return acc + ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
}

const AVFrame* PhaseShifter::run(const float* const* planes, int count) {
  const int length = int(taps_.size());
  const int phase_len = int(phase_taps_.size());
  av_frame_unref(out_.get());
  out_->format = AV_SAMPLE_FMT_FLTP;
  av_channel_layout_copy(&out_->ch_layout, &layout_);
  out_->nb_samples = count > 0 ? count : 1;
  check_av(av_frame_get_buffer(out_.get(), 0), "out of memory");
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const bool keep = to_skip_ == 0;
    const int parity = int(clock_ & 1);
    for (int ch = 0; ch < channels_; ++ch) {
      const float x = planes ? planes[ch][i] : 0.0f;
      float v = 0;
      if (surround_[ch]) {
        // Only every other tap is non-zero, so each output needs the
        // samples of one parity: one ring per parity, stored twice so that
        // the window [pos + 1, pos + phase_len] is contiguous.
        float* ring = parity_history_[size_t(ch) * 2 + size_t(parity)].data();
        const int pos = parity_pos_[parity];
        ring[pos] = x;
        ring[pos + phase_len] = x;
        if (keep) v = dot(phase_taps_.data(), ring + pos + 1, phase_len);
      } else {
        // The other channels are only delayed to stay in step.
        float* h = history_[ch].data();
        h[pos_] = x;
        h[pos_ + length] = x;
        if (keep) v = h[pos_ + 1 + length - 1 - half_];
      }
      if (keep) reinterpret_cast<float*>(out_->extended_data[ch])[written] = v;
    }
    parity_pos_[parity] = (parity_pos_[parity] + 1) % phase_len;
    pos_ = (pos_ + 1) % length;
    ++clock_;
    if (keep) ++written; else --to_skip_;
  }
  out_->nb_samples = written;
  return out_.get();
}

const AVFrame* PhaseShifter::process(const AVFrame* in) {
  return run(reinterpret_cast<const float* const*>(in->extended_data), in->nb_samples);
}

const AVFrame* PhaseShifter::flush() { return run(nullptr, half_); }

}  // namespace lumt
