#pragma once
#include <sys/types.h>

#include <mutex>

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
  // How a run waits for its tool: inside the event loop (the interface
  // thread), or blocked in poll (a worker thread of the job pool, or a
  // program without an application object).
  enum class Waiting { WithEvents, Blocking };
  explicit ToolRunner(Waiting waiting = Waiting::WithEvents) : waiting_(waiting) {}

  ToolResult execute(const ToolCommand& command, bool capture) override;
  void set_progress_listener(std::function<void(int percent)> listener) override;
  // Safe from another thread than the one that runs the tool.
  void stop_running_tool() override;
  std::unique_ptr<IToolRunner> make_worker_runner() override;
  bool busy() const { return busy_; }
  struct Intake;  // where the tool's output goes

 private:
  ToolEnd wait_with_events(int read_fd, pid_t pid, Intake& intake);
  ToolEnd wait_blocking(int read_fd, pid_t pid, Intake& intake);
  // Takes the ended child's status; from then on a stop no longer names it.
  ToolEnd reap(pid_t pid);

  const Waiting waiting_;
  bool busy_ = false;
  // A stop may come from the interface thread while a worker runs the tool.
  std::mutex child_mutex_;
  pid_t child_ = -1;  // the running tool until it has been waited for
  bool stopping_ = false;  // the running tool is being ended by a stop
  std::function<void(int)> listener_;
};

}  // namespace lum
