/*
 * Turns the starts, reports and ends of rows into the panel's position and one bar for the whole
 * run. Rows in work sit in parts_ until finished moves them into done_.
 */
#include "core/run_progress.h"

#include <algorithm>

namespace lum {

int RunProgress::count() const {
  return std::max(count_, done_ + static_cast<int>(parts_.size()));
}

void RunProgress::started(int row, int key) {
  parts_[key] = 0;
  panel_.begin_row(row, std::min(done_ + 1, count()), count());
  // begin_row empties the bar; the run may be under way already.
  if (done_ > 0) show_bar();
}

void RunProgress::advanced(int key, int percent) {
  parts_[key] = std::clamp(percent, 0, 100);
  show_bar();
}

void RunProgress::finished(int key) {
  parts_.erase(key);
  ++done_;
  show_bar();
}

void RunProgress::passed(int row) {
  started(row, kPassing);
  finished(kPassing);
}

void RunProgress::show_bar() {
  // With 4 rows, one done and two at 50 and 30, the sum is 180 and the bar shows 45.
  int sum = done_ * 100;
  for (const auto& [key, percent] : parts_) sum += percent;
  panel_.set_progress(sum / std::max(1, count()));
}

}  // namespace lum
