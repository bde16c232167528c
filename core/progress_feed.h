#pragma once
// While a command runs, what its tools report of their progress moves the
// work panel's bar.
#include "core/i_tool_runner.h"
#include "core/i_work_panel.h"

namespace lum {

class ProgressFeed {
 public:
  ProgressFeed(IToolRunner& runner, IWorkPanel& panel) : runner_(runner) {
    runner_.set_progress_listener([&panel](int percent) { panel.set_progress(percent); });
  }
  ~ProgressFeed() { runner_.set_progress_listener({}); }
  ProgressFeed(const ProgressFeed&) = delete;
  ProgressFeed& operator=(const ProgressFeed&) = delete;

 private:
  IToolRunner& runner_;
};

}  // namespace lum
