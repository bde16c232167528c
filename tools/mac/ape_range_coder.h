#pragma once
#include <cstdint>
#include <vector>

namespace lumt::ape {

// The range coder of Monkey's Audio (a carry-propagating byte-wise range
// coder with 31-bit precision), encoding side. Bytes come out in the order
// the decoder reads them; the first byte is the one the decoder skips.
class RangeEncoder {
 public:
  explicit RangeEncoder(std::vector<uint8_t>& out) : out_(out) {}

  // Codes the interval [low, low + width) of total / (range >> shift).
  void put_shift(uint32_t low, uint32_t width, int shift);
  // Codes the interval [low, low + width) of a total of `total`.
  void put_div(uint32_t low, uint32_t width, uint32_t total);
  // Writes out every bit still held, so that the decoder ends exactly.
  void finish();

 private:
  void normalize();
  void shift_out();
  std::vector<uint8_t>& out_;
  uint32_t low_ = 0;
  uint32_t range_ = 1u << 31;
  uint32_t pending_ = 0;  // 0xFF bytes waiting for a possible carry
  uint32_t buffer_ = 0;
};

// The adaptive Rice-like coding of one residual (3.99 file format).
struct RiceState {
  uint32_t k = 10;
  uint32_t ksum = (1u << 10) * 16;
};

void encode_value(RangeEncoder& rc, RiceState& rice, int32_t value);

}  // namespace lumt::ape
