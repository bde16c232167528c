#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/i_work_panel.h"

namespace lum::testing {

// Records the panel's texts and visibility. `on_process_events` lets a test
// act while a command pumps events (for example press stop).
class RecordingWorkPanel : public IWorkPanel {
 public:
  bool visible = false;
  int shows = 0, hides = 0, pumps = 0;
  std::vector<std::string> texts;  // every text set, in order
  struct RowStart {
    int row, index, count;
    bool operator==(const RowStart&) const = default;
  };
  std::vector<RowStart> rows;    // every begin_row, in order
  std::vector<int> progress;     // every per cent set, in order
  std::function<void()> on_process_events;

  void show() override { visible = true; ++shows; }
  void hide() override { visible = false; ++hides; }
  void set_text(const std::string& t) override { texts.push_back(t); }
  std::string text() const override { return texts.empty() ? std::string() : texts.back(); }
  void begin_row(int row, int index, int count) override { rows.push_back({row, index, count}); }
  void set_progress(int percent) override { progress.push_back(percent); }
  void process_events() override {
    ++pumps;
    if (on_process_events) on_process_events();
  }
};

}  // namespace lum::testing
