#pragma once
#include <string>

namespace lum {

// The progress panel laid over a list while a command runs, and the event
// pump a long command calls so the window repaints and the stop button works.
class IWorkPanel {
 public:
  virtual ~IWorkPanel() = default;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void set_text(const std::string& text) = 0;  // GBK
  virtual std::string text() const = 0;
  virtual void process_events() = 0;

  // The command now works on list row `row` (0-based), the `index`-th
  // (1-based) of the `count` rows of its run: the panel shows "index / count",
  // starts the row's progress again, and the list scrolls so that the row is
  // in sight and not covered by the panel. Every command that works through
  // the list row by row calls it as it reaches a row.
  virtual void begin_row(int row, int index, int count) {}
  // How far the current row's work has come, 0..100.
  virtual void set_progress(int percent) {}
};

}  // namespace lum
