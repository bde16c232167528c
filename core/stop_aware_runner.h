#pragma once
// The runner a long command hands its tools to. Besides running them it
// notes whether 停止 was pressed while one ran: the window has then ended
// that tool, so whatever it wrote is unfinished. A stop pressed between two
// tools only sets the flag, which the command tests before its next row.
#include "core/i_tool_runner.h"

namespace lum {

class StopAwareRunner : public IToolRunner {
 public:
  StopAwareRunner(IToolRunner& inner, const bool& stop_requested)
      : inner_(inner), stop_requested_(stop_requested) {}

  ToolResult execute(const ToolCommand& command, bool capture) override {
    const bool before = stop_requested_;
    ToolResult result = inner_.execute(command, capture);
    if (!before && stop_requested_) cut_short_ = true;
    return result;
  }
  void set_progress_listener(std::function<void(int percent)> listener) override {
    inner_.set_progress_listener(std::move(listener));
  }
  void stop_running_tool() override { inner_.stop_running_tool(); }

  // A tool was stopped since the last clear().
  bool cut_short() const { return cut_short_; }
  void clear() { cut_short_ = false; }

 private:
  IToolRunner& inner_;
  const bool& stop_requested_;
  bool cut_short_ = false;
};

}  // namespace lum
