/*
 * Turns a BurnStatus into one line of text and works out speed and time left from a queue of time
 * and byte samples. A caller fills in the phase, done and total, passes the status through
 * RateMeter::measure, and tells it on when that returns true.
 */
#include "burn/burn_status.h"

#include <cstdio>

#include "model/disc_capacity.h"

namespace lumauth {

namespace {

constexpr auto kWindow = std::chrono::seconds(4);
constexpr auto kSampleEvery = std::chrono::milliseconds(50);
constexpr auto kTellEvery = std::chrono::milliseconds(100);

const char* phase_text(BurnPhase p) {
  switch (p) {
    case BurnPhase::Preparing: return "正在准备";
    case BurnPhase::Blanking: return "正在擦除";
    case BurnPhase::Writing: return "正在写入";
    case BurnPhase::Verifying: return "正在校验";
  }
  return "";
}

}  // namespace

std::string status_text(const BurnStatus& s) {
  std::string text = phase_text(s.phase);
  if (s.total <= 0) return text;
  text += "：" + size_text(static_cast<uint64_t>(s.done)) + " / " + size_text(static_cast<uint64_t>(s.total));
  if (s.bytes_per_second > 0) {
    char speed[32];
    std::snprintf(speed, sizeof speed, "，%.1f MB/s", s.bytes_per_second / 1e6);
    text += speed;
  }
  if (s.seconds_left >= 0) {
    // Rounded to the nearest second: 753.6 becomes 754, shown as 12:34.
    const long left = static_cast<long>(s.seconds_left + 0.5);
    char time[48];
    if (left >= 3600)
      std::snprintf(time, sizeof time, "，还剩 %ld:%02ld:%02ld", left / 3600, left / 60 % 60, left % 60);
    else
      std::snprintf(time, sizeof time, "，还剩 %ld:%02ld", left / 60, left % 60);
    text += time;
  }
  return text;
}

bool RateMeter::measure(BurnStatus& status) {
  const auto now = std::chrono::steady_clock::now();
  // New samples are at least 50 ms apart, which keeps the four-second window near 80 entries
  // however often this is called.
  if (samples_.empty() || now - samples_.back().first >= kSampleEvery) samples_.emplace_back(now, status.done);
  while (samples_.size() > 2 && now - samples_.front().first > kWindow) samples_.pop_front();
  const double seconds = std::chrono::duration<double>(now - samples_.front().first).count();
  // Over less than half a second the quotient would jump about, so the status keeps the rates it
  // came with.
  if (seconds >= 0.5) {
    status.bytes_per_second = static_cast<double>(status.done - samples_.front().second) / seconds;
    if (status.bytes_per_second > 0)
      status.seconds_left = static_cast<double>(status.total - status.done) / status.bytes_per_second;
  }
  // A status that has reached its total passes even within 100 ms of the last one, so the end is
  // not swallowed.
  if (now - told_ < kTellEvery && status.done < status.total) return false;
  told_ = now;
  return true;
}

}  // namespace lumauth
