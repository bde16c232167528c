#pragma once
// How far a burn is: its phase, bytes done of the whole, the speed over the
// last seconds and the time left at that speed; said the same way in the
// window and on the command line.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace lumauth {

enum class BurnPhase { Preparing, Blanking, Writing, Verifying };

struct BurnStatus {
  BurnPhase phase = BurnPhase::Preparing;
  int64_t done = 0, total = 0;  // bytes
  double bytes_per_second = 0;  // 0: not known yet
  double seconds_left = -1;     // -1: not known yet
  double fraction() const { return total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0; }
};

// "正在写入：120 MiB / 4.38 GiB，5.5 MB/s，还剩 12:34" (UTF-8).
std::string status_text(const BurnStatus& status);

// The speed over a sliding window of the last few seconds, so a stall
// shows at once and a burst does not promise too much.
class RateMeter {
 public:
  void restart() { samples_.clear(); }
  // Fills the status's speed and time left from its bytes done; true when
  // it is worth telling (a tenth of a second since the last, or the end).
  bool measure(BurnStatus& status);

 private:
  std::deque<std::pair<std::chrono::steady_clock::time_point, int64_t>> samples_;
  std::chrono::steady_clock::time_point told_{};
};

}  // namespace lumauth
