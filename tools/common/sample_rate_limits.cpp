/*
 * Throws for a rate outside the inclusive limits; the message spells them out, so change both
 * together.
 */
#include "common/sample_rate_limits.h"

#include <string>

#include "common/tool_failure.h"

namespace lumt {

void require_usable_sample_rate(int64_t rate) {
  if (rate < kLowestSampleRate || rate > kHighestSampleRate)
    fail("unsupported sample rate: " + std::to_string(rate) + " Hz (8000 to 384000 Hz are accepted)");
}

}  // namespace lumt
