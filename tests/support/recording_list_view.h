#pragma once
#include <functional>

#include "musiclist/list_view.h"

namespace lum::testing {

// Records what the list commands asked of the window around the list.
class RecordingListView : public IMusicListView {
 public:
  bool intro = true;
  bool busy = false;
  int fits = 0, pumps = 0, busy_changes = 0;
  std::function<void()> on_process_events;

  bool intro_visible() const override { return intro; }
  void hide_intro() override { intro = false; }
  void fit_path_column() override { ++fits; }
  void set_busy_cursor(bool b) override {
    if (b != busy) ++busy_changes;
    busy = b;
  }
  void process_events() override {
    ++pumps;
    if (on_process_events) on_process_events();
  }
};

}  // namespace lum::testing
