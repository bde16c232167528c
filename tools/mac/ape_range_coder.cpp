/*
 * Codes residuals with a range coder. encode_value splits each number by a pivot that follows
 * recent magnitudes, codes the quotient with fixed frequencies and the remainder as evenly spread,
 * then updates the pivot for the next call. RangeEncoder narrows its interval and holds bytes back
 * while a carry could change them.
 */
#include "mac/ape_range_coder.h"

namespace lumt::ape {
namespace {

constexpr uint32_t kTop = 1u << 31;
constexpr uint32_t kBottom = kTop >> 8;
constexpr int kShiftBits = 23;

// Cumulative frequencies of the overflow symbols 0..20 (3.98 model); the
// symbols from 21 to 63 each take one count at the very top of the range.
constexpr uint32_t kCounts[22] = {0,     19578, 36160, 48417, 56323, 60899, 63265, 64435,
                                  64971, 65232, 65351, 65416, 65447, 65466, 65476, 65482,
                                  65485, 65488, 65490, 65491, 65492, 65493};
constexpr uint32_t kEscape = 63;

}  // namespace

// Below 0xFF in the top byte, no carry can reach the held bytes, so they go out. With the carry
// bit set, the held byte grows by one and waiting FFs become 00. Otherwise the byte is FF and only
// counted.
void RangeEncoder::shift_out() {
  if (low_ < (0xFFu << kShiftBits)) {
    out_.push_back(uint8_t(buffer_));
    for (; pending_; --pending_) out_.push_back(0xFF);
    buffer_ = low_ >> kShiftBits;
  } else if (low_ & kTop) {
    out_.push_back(uint8_t(buffer_ + 1));
    for (; pending_; --pending_) out_.push_back(0x00);
    buffer_ = (low_ >> kShiftBits) & 0xFF;
  } else {
    ++pending_;
  }
  low_ = (low_ << 8) & (kTop - 1);
}

void RangeEncoder::normalize() {
  // Keeps the range above 2^23, so dividing it by as much as 65536 leaves at least 128.
  while (range_ <= kBottom) {
    shift_out();
    range_ <<= 8;
  }
}

void RangeEncoder::put_shift(uint32_t low, uint32_t width, int shift) {
  normalize();
  const uint32_t r = range_ >> shift;
  low_ += r * low;
  range_ = r * width;
}

void RangeEncoder::put_div(uint32_t low, uint32_t width, uint32_t total) {
  normalize();
  const uint32_t r = range_ / total;
  low_ += r * low;
  range_ = r * width;
}

void RangeEncoder::finish() {
  normalize();
  for (int i = 0; i < 5; ++i) shift_out();
  out_.push_back(uint8_t(buffer_));
  for (int i = 0; i < 4; ++i) out_.push_back(0);
}

void encode_value(RangeEncoder& rc, RiceState& rice, int32_t value) {
  // Signed to unsigned: 1 -> 1, -1 -> 2, 2 -> 3, 0 -> 0.
  const uint32_t x = value > 0 ? 2u * uint32_t(value) - 1u : 2u * (0u - uint32_t(value));
  // The pivot starts at 16384 / 32 = 512. A value of 300 maps to 599: overflow 1, base 87.
  uint32_t pivot = rice.ksum >> 5;
  if (pivot == 0) pivot = 1;
  const uint32_t overflow = x / pivot;
  const uint32_t base = x % pivot;

  if (overflow < 21) {
    rc.put_shift(kCounts[overflow], kCounts[overflow + 1] - kCounts[overflow], 16);
  } else if (overflow < kEscape) {
    rc.put_shift(65472 + overflow, 1, 16);
  } else {
    rc.put_shift(65535, 1, 16);
    rc.put_shift(overflow >> 16, 1, 16);
    rc.put_shift(overflow & 0xFFFF, 1, 16);
  }

  if (pivot < 0x10000) {
    rc.put_div(base, 1, pivot);
  } else {
    int bbits = 0;
    uint32_t hi = pivot;
    while (hi & ~0xFFFFu) {
      hi >>= 1;
      ++bbits;
    }
    // Totals above 16 bits are coded in two parts; the extra one covers a base whose high part
    // equals hi.
    rc.put_div(base >> bbits, 1, hi + 1);
    rc.put_div(base & ((1u << bbits) - 1), 1, 1u << bbits);
  }

  const uint32_t limit = rice.k ? 1u << (rice.k + 4) : 0;
  // ksum settles near 32 times the average magnitude, and k moves at most one step per value.
  rice.ksum += ((x + 1) / 2) - ((rice.ksum + 16) >> 5);
  if (rice.ksum < limit) --rice.k;
  else if (rice.ksum >= (1u << (rice.k + 5))) ++rice.k;
}

}  // namespace lumt::ape
