#include "probe/stream_info.h"

#include <cmath>

#include "core/gbk_text.h"

namespace lum {

namespace {
constexpr double kTolerance = 1e-7;
}

double channel_count_of(const StreamInfo& info) { return text::leading_number(info.channels); }

long long sample_rate_hz_of(const StreamInfo& info) {
  return static_cast<long long>(std::trunc(text::leading_number(info.khz) * 1000.0));
}

bool is_two_channels(double count) { return std::fabs(count - 2.0) <= kTolerance; }

bool is_more_than_two_channels(double count) { return count - 2.0 > kTolerance; }

}  // namespace lum
