#pragma once
#include <sys/types.h>

#include "core/i_tool_runner.h"

namespace lum {

// Starts the tool directly (posix_spawn, no shell) with standard output and
// standard error on one pipe, and waits on the pipe and on the child with the
// event loop, so the window repaints and the stop button works while nothing
// spins. Only one run can be active: a run started from an event handler
// while another is active is refused: empty text, and the tool counts as not
// started. Each tool leads a process group of its own, so that stopping it
// also ends the programs it started.
class ToolRunner : public IToolRunner {
 public:
  ToolResult execute(const ToolCommand& command, bool capture) override;
  void set_progress_listener(std::function<void(int percent)> listener) override;
  void stop_running_tool() override;
  bool busy() const { return busy_; }

 private:
  bool busy_ = false;
  pid_t child_ = -1;  // the running tool until it has been waited for
  bool stopping_ = false;  // the running tool is being ended by a stop
  std::function<void(int)> listener_;
};

}  // namespace lum
