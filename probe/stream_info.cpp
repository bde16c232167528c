#include "probe/stream_info.h"

#include <cmath>

#include "core/gbk_text.h"

namespace lum {

namespace {
constexpr double kTolerance = 1e-7;
}

double channel_count_of(const StreamInfo& info) { return text::leading_number(info.channels); }

int speaker_count_of(const StreamInfo& info) {
  const double count = channel_count_of(info);
  if (!(count > 0 && count < 1000)) return 0;
  // The decimal holds the LFE channels: "5.1" is five and one.
  const long tenths = std::lround(count * 10);
  return static_cast<int>(tenths / 10 + tenths % 10);
}

long long sample_rate_hz_of(const StreamInfo& info) {
  // A report is outside input: a rate no audio has (negative, or "1e400")
  // is bad input and counts as unknown.
  constexpr double kHighestHz = 10'000'000;
  const double hz = std::trunc(text::leading_number(info.khz) * 1000.0);
  return std::isfinite(hz) && hz >= 0 && hz <= kHighestHz ? static_cast<long long>(hz) : 0;
}

bool is_two_channels(double count) { return std::fabs(count - 2.0) <= kTolerance; }

bool is_more_than_two_channels(double count) { return count - 2.0 > kTolerance; }

}  // namespace lum
