#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumt::ape {

// The sign convention of Monkey's Audio: -1 for positive, 1 for negative.
inline int32_t ape_sign(int32_t x) { return (x < 0) - (x > 0); }

// One adaptive FIR stage ("NN filter") of a compression level, run so that
// the decoder's filter turns our output back into the input we were given.
class NeuralFilter {
 public:
  NeuralFilter(int order, int fraction_bits);
  // `value`: the signal the decoder must produce; returns what to code.
  int32_t encode(int32_t value);

 private:
  int order_;
  int fraction_bits_;
  int32_t average_ = 0;
  std::vector<int16_t> coeffs_;
  // Windows of the last `order_` outputs and adaption steps, in buffers
  // that are compacted when full.
  std::vector<int16_t> delay_, adapt_;
  size_t delay_pos_, adapt_pos_;
};

// The two-stage predictor of the 3.95+ format with the stereo cross terms.
class StereoPredictor {
 public:
  StereoPredictor();
  // Takes the decorrelated pair (X, Y) of one sample; returns the two
  // residuals in decoder order.
  void encode(int32_t x, int32_t y, int32_t& residual_x, int32_t& residual_y);
  // Mono: one channel, no cross terms.
  int32_t encode_mono(int32_t value);

 private:
  int32_t channel(int32_t value, int filter, int delay_a, int delay_b, int adapt_a, int adapt_b);
  void advance();
  static constexpr int kHistory = 512;
  static constexpr int kWindow = 50;
  std::vector<int32_t> history_;
  size_t pos_ = 0;
  int32_t last_a_[2] = {0, 0};
  int32_t filter_a_[2] = {0, 0};
  int32_t filter_b_[2] = {0, 0};
  int32_t coeffs_a_[2][4];
  int32_t coeffs_b_[2][5] = {};
};

// The NN filter orders and fraction bits of each compression level.
struct FilterStage {
  int order;
  int fraction_bits;
};
std::vector<FilterStage> filter_stages(int compression_level);

}  // namespace lumt::ape
