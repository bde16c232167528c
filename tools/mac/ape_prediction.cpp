/*
 * Replaces samples with prediction residuals, using predictors that adapt as they go.
 * StereoPredictor works on recent values of both channels, while NeuralFilter applies a longer
 * filter to whatever it is given. Each adapts only from values a decoder also has by then, so both
 * sides stay in step without sending coefficients. For the same reason the arithmetic wraps at 32
 * bits, and changing a rounding or an update order would break decoding.
 */
#include "mac/ape_prediction.h"

#include <cstring>
#include <cstdlib>

namespace lumt::ape {
namespace {



// Offsets into the predictor's sliding window, as the format lays it out.
constexpr int kOrder = 8;
// The bases come to 50, 42, 34, 26, 18, 14, 10 and 5. Older values lie at lower indexes, and the
// runs read downwards do not overlap: the last two cover 10 to 6 and 5 to 1.
constexpr int kYDelayA = 18 + kOrder * 4;
constexpr int kYDelayB = 18 + kOrder * 3;
constexpr int kXDelayA = 18 + kOrder * 2;
constexpr int kXDelayB = 18 + kOrder;
constexpr int kYAdaptA = 18;
constexpr int kXAdaptA = 14;
constexpr int kYAdaptB = 10;
constexpr int kXAdaptB = 5;

constexpr int32_t kInitialCoeffsA[4] = {360, 317, -109, 98};

// Keeps the low 32 bits, so an overflow gives the same value on both sides.
int32_t wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
int16_t clip16(int32_t v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

}  // namespace

// Stages are listed in the order the encoder applies them. Level 1000 and unlisted levels get
// none.
std::vector<FilterStage> filter_stages(int level) {
  switch (level) {
    case 1000: return {};
    case 2000: return {{16, 11}};
    case 3000: return {{64, 11}};
    case 4000: return {{256, 13}, {32, 10}};
    case 5000: return {{1280, 15}, {256, 13}, {16, 11}};
    default: return {};
  }
}

// Both positions start after order zeros, so the first samples see a silent history. The 512 spare
// slots make compaction rare.
NeuralFilter::NeuralFilter(int order, int fraction_bits)
    : order_(order),
      fraction_bits_(fraction_bits),
      coeffs_(size_t(order), 0),
      delay_(size_t(order) + 512, 0),
      adapt_(size_t(order) + 512, 0),
      delay_pos_(size_t(order)),
      adapt_pos_(size_t(order)) {}

int32_t NeuralFilter::encode(int32_t value) {
  const int16_t* d = &delay_[delay_pos_ - size_t(order_)];
  const int16_t* a = &adapt_[adapt_pos_ - size_t(order_)];
  int64_t dot = 0;
  for (int i = 0; i < order_; ++i) dot += int32_t(coeffs_[size_t(i)]) * d[i];
  const int32_t sum = wrap(dot);  // the decoder sums in 32 bits
  // Adds half a unit before shifting, to round to nearest: with 11 fraction bits, 3100 + 1024 =
  // 4124 gives 2, while 3000 gives 1.
  const int32_t prediction = int32_t((int64_t(sum) + (int64_t(1) << (fraction_bits_ - 1))) >> fraction_bits_);
  const int32_t coded = wrap(int64_t(value) - prediction);

  const int32_t sign = ape_sign(coded);
  // Steps and ape_sign are both negative for positive input, so the signs cancel: a coefficient
  // grows when an old sample and the residual agree in sign. The steps used are those from before
  // this sample.
  for (int i = 0; i < order_; ++i) coeffs_[size_t(i)] = int16_t(coeffs_[size_t(i)] + sign * a[i]);

  // Stores the input, not the residual, since that is what the decoder will have rebuilt.
  delay_[delay_pos_++] = clip16(value);
  const uint32_t absolute = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
  int16_t step = 0;
  if (absolute) {
    // Louder samples adapt faster. With an average of 100, magnitudes 100, 200 and 400 give steps
    // of 8, 16 and 32; zero gives none.
    const int shift = (absolute > uint32_t(average_ * 3)) + (absolute > uint32_t((average_ * 4) / 3));
    step = int16_t(ape_sign(value) * (8 << shift));
  }
  adapt_[adapt_pos_] = step;
  // Steps lose weight as they age, halving at one, two and eight samples.
  adapt_[adapt_pos_ - 1] >>= 1;
  adapt_[adapt_pos_ - 2] >>= 1;
  adapt_[adapt_pos_ - 8] >>= 1;
  ++adapt_pos_;
  // The difference is divided as a signed number so that the average can also fall: 100 with a
  // magnitude of 260 becomes 110.
  average_ += int32_t(absolute - uint32_t(average_)) / 16;

  // Moves the last order entries to the front, so that the next call finds its full window.
  if (delay_pos_ == delay_.size()) {
    std::memmove(delay_.data(), &delay_[delay_pos_ - size_t(order_)], size_t(order_) * sizeof(int16_t));
    delay_pos_ = size_t(order_);
  }
  if (adapt_pos_ == adapt_.size()) {
    std::memmove(adapt_.data(), &adapt_[adapt_pos_ - size_t(order_)], size_t(order_) * sizeof(int16_t));
    adapt_pos_ = size_t(order_);
  }
  return coded;
}

StereoPredictor::StereoPredictor() : history_(kHistory + kWindow, 0) {
  for (int f = 0; f < 2; ++f) std::memcpy(coeffs_a_[f], kInitialCoeffsA, sizeof kInitialCoeffsA);
}

// Moving pos_ ages every entry by one index without copying. At 512 the 50 values still needed go
// back to the start.
void StereoPredictor::advance() {
  if (++pos_ == kHistory) {
    std::memmove(history_.data(), &history_[pos_], kWindow * sizeof(int32_t));
    pos_ = 0;
  }
}

int32_t StereoPredictor::channel(int32_t value, int filter, int delay_a, int delay_b, int adapt_a, int adapt_b) {
  int32_t* buf = &history_[pos_];
  buf[delay_a] = last_a_[filter];
  buf[adapt_a] = ape_sign(buf[delay_a]);
  // This slot held the previous value before the window slid and now becomes a difference: 100
  // followed by 130 leaves 30. Later calls age it as a difference.
  buf[delay_a - 1] = wrap(int64_t(buf[delay_a]) - buf[delay_a - 1]);
  buf[adapt_a - 1] = ape_sign(buf[delay_a - 1]);
  const int64_t prediction_a = int64_t(buf[delay_a]) * coeffs_a_[filter][0] +
                               int64_t(buf[delay_a - 1]) * coeffs_a_[filter][1] +
                               int64_t(buf[delay_a - 2]) * coeffs_a_[filter][2] +
                               int64_t(buf[delay_a - 3]) * coeffs_a_[filter][3];

  // The scaled first-order filter of the other channel.
  buf[delay_b] = wrap(int64_t(filter_a_[filter ^ 1]) - ((int64_t(filter_b_[filter]) * 31) >> 5));
  buf[adapt_b] = ape_sign(buf[delay_b]);
  buf[delay_b - 1] = wrap(int64_t(buf[delay_b]) - buf[delay_b - 1]);
  buf[adapt_b - 1] = ape_sign(buf[delay_b - 1]);
  filter_b_[filter] = filter_a_[filter ^ 1];
  const int64_t prediction_b = int64_t(buf[delay_b]) * coeffs_b_[filter][0] +
                               int64_t(buf[delay_b - 1]) * coeffs_b_[filter][1] +
                               int64_t(buf[delay_b - 2]) * coeffs_b_[filter][2] +
                               int64_t(buf[delay_b - 3]) * coeffs_b_[filter][3] +
                               int64_t(buf[delay_b - 4]) * coeffs_b_[filter][4];

  // The decoder adds 32-bit predictions; we solve its step for the input.
  const int32_t pa = wrap(prediction_a), pb = wrap(prediction_b);
  // The cross-channel part counts half, and the sum is scaled down by 1024.
  const int32_t predicted = wrap(int64_t(pa) + (pb >> 1)) >> 10;
  // Removes 31/32 of the previous sample: a steady 3200 leaves 100.
  const int32_t last = wrap(int64_t(value) - ((int64_t(filter_a_[filter]) * 31) >> 5));
  const int32_t residual = wrap(int64_t(last) - predicted);
  last_a_[filter] = last;
  filter_a_[filter] = value;

  const int32_t sign = ape_sign(residual);
  for (int i = 0; i < 4; ++i) coeffs_a_[filter][i] += buf[adapt_a - i] * sign;
  for (int i = 0; i < 5; ++i) coeffs_b_[filter][i] += buf[adapt_b - i] * sign;
  return residual;
}

void StereoPredictor::encode(int32_t x, int32_t y, int32_t& residual_x, int32_t& residual_y) {
  // X must go first: channel 1 predicts from the X just stored, whereas channel 0 sees the Y of
  // the previous sample.
  residual_x = channel(x, 0, kYDelayA, kYDelayB, kYAdaptA, kYAdaptB);
  residual_y = channel(y, 1, kXDelayA, kXDelayB, kXAdaptA, kXAdaptB);
  advance();
}

// Follows the steps of channel with the first filter only. last_a_ and filter_a_ are overwritten
// at the end because the prediction needs their old values.
int32_t StereoPredictor::encode_mono(int32_t value) {
  int32_t* buf = &history_[pos_];
  const int32_t current = wrap(int64_t(value) - ((int64_t(filter_a_[0]) * 31) >> 5));
  buf[kYDelayA] = last_a_[0];
  buf[kYDelayA - 1] = wrap(int64_t(buf[kYDelayA]) - buf[kYDelayA - 1]);
  const int64_t prediction = int64_t(buf[kYDelayA]) * coeffs_a_[0][0] + int64_t(buf[kYDelayA - 1]) * coeffs_a_[0][1] +
                             int64_t(buf[kYDelayA - 2]) * coeffs_a_[0][2] + int64_t(buf[kYDelayA - 3]) * coeffs_a_[0][3];
  const int32_t residual = wrap(int64_t(current) - (wrap(prediction) >> 10));
  buf[kYAdaptA] = ape_sign(buf[kYDelayA]);
  buf[kYAdaptA - 1] = ape_sign(buf[kYDelayA - 1]);
  const int32_t sign = ape_sign(residual);
  for (int i = 0; i < 4; ++i) coeffs_a_[0][i] += buf[kYAdaptA - i] * sign;
  last_a_[0] = current;
  filter_a_[0] = value;
  advance();
  return residual;
}

}  // namespace lumt::ape
