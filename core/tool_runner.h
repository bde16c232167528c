#pragma once
#include "core/i_tool_runner.h"

namespace lum {

// Starts the tool directly (posix_spawn, no shell) with standard output and
// standard error on one pipe, and waits on the pipe and on the child with the
// event loop, so the window repaints and the stop button works while nothing
// spins. Only one run can be active: a run started from an event handler
// while another is active is refused: empty text, and the tool counts as not
// started.
class ToolRunner : public IToolRunner {
 public:
  ToolResult execute(const ToolCommand& command, bool capture) override;
  bool busy() const { return busy_; }

 private:
  bool busy_ = false;
};

}  // namespace lum
