#pragma once
// What the list commands need from the window around the music list, beyond
// the rows themselves. The main window implements it with its widgets; tests
// record the calls.
namespace lum {

class IMusicListView {
 public:
  virtual ~IMusicListView() = default;
  // The intro text laid over the list until the first add.
  virtual bool intro_visible() const = 0;
  virtual void hide_intro() = 0;
  // Widens the path column to its longest text.
  virtual void fit_path_column() = 0;
  // Shows or removes the wait cursor; calling it twice with the same value
  // changes nothing.
  virtual void set_busy_cursor(bool busy) = 0;
  virtual void process_events() = 0;
};

}  // namespace lum
