#pragma once
#include <vector>

#include "common/av_holders.h"

namespace lumt {

// Shifts the surround channels of planar float audio by 90 degrees (a
// windowed Hilbert FIR) and delays the other channels by the same amount,
// as a Pro Logic II encode wants. The filter delay is removed: output
// sample n lines up with input sample n.
class PhaseShifter {
 public:
  explicit PhaseShifter(const AVChannelLayout& layout);
  ~PhaseShifter();
  PhaseShifter(const PhaseShifter&) = delete;
  PhaseShifter& operator=(const PhaseShifter&) = delete;

  // Frames must be AV_SAMPLE_FMT_FLTP. The result may hold fewer samples
  // than `in` at the start; valid until the next call.
  const AVFrame* process(const AVFrame* in);
  // The last samples still inside the filter.
  const AVFrame* flush();

 private:
  const AVFrame* run(const float* const* planes, int count);
  int channels_;
  std::vector<bool> surround_;
  std::vector<float> taps_;                  // Hilbert taps, centre at half_ (odd offsets only are non-zero)
  std::vector<std::vector<float>> history_;  // per channel, the last taps_.size() inputs
  int half_;
  int pos_ = 0;
  std::vector<float> phase_taps_;                   // the non-zero taps, oldest sample first
  std::vector<std::vector<float>> parity_history_;  // per channel and sample parity
  int parity_pos_[2] = {0, 0};
  long long clock_ = 0;
  long long to_skip_;
  FrameHolder out_;
  AVChannelLayout layout_{};
};

}  // namespace lumt
