#pragma once
#include <cstdint>

namespace lumt {

// The sample rates a source may have: 8 kHz (the lowest any of our output
// forms is made for) to 384 kHz (the highest PCM in use). A header that
// declares 1 Hz or 4 GHz is broken, and resampling from it would grow a
// small file into gigabytes: it is refused at once.
constexpr int64_t kLowestSampleRate = 8000;
constexpr int64_t kHighestSampleRate = 384000;

// Fails (ToolFailure) for a rate outside those limits.
void require_usable_sample_rate(int64_t rate);

}  // namespace lumt
