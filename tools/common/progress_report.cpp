#include "common/progress_report.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lumt {

namespace {
constexpr auto kMinGap = std::chrono::milliseconds(200);

bool reports_enabled() {
  const char* v = std::getenv("LUMAREST_PROGRESS");
  return !(v && std::strcmp(v, "off") == 0);
}
}  // namespace

ProgressReport::ProgressReport(double total) : enabled_(reports_enabled()), total_(total) {
  if (enabled_ && total_ > 0) write_line(0);
}

void ProgressReport::report_if_due(double done) {
  // A sample count is only compared against `next_due_` per frame; the
  // clock is read once per whole per cent at most.
  const int percent = std::min(99, static_cast<int>(done * 100.0 / total_));
  next_due_ = total_ * (percent + 1) / 100.0;
  if (percent <= last_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_time_ < kMinGap) return;
  write_line(percent);
}

void ProgressReport::finish() {
  if (enabled_ && last_ < 100) write_line(100);
}

void ProgressReport::write_line(int percent) {
  // Whatever a tool printed on standard output goes first, so this line
  // starts a line of its own on a shared pipe.
  std::fflush(stdout);
  char line[32];
  const int n = std::snprintf(line, sizeof line, "%s %d\n", kProgressWord, percent);
  ssize_t ignored = ::write(STDERR_FILENO, line, static_cast<size_t>(n));
  (void)ignored;
  last_ = percent;
  last_time_ = std::chrono::steady_clock::now();
}

}  // namespace lumt
