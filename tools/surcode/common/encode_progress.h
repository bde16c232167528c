#pragma once
// Shared between an encoding thread and the window that shows it.
#include <atomic>
#include <cstdint>

namespace lumt::surcode {

struct EncodeProgress {
  std::atomic<int64_t> samples_done{0};
  std::atomic<bool> cancel{false};
};

}  // namespace lumt::surcode
