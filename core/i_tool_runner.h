#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "core/tool_command.h"
#include "core/tool_end.h"

namespace lum {

// Runs one console tool to its end while the window keeps handling events.
// Probes judge a tool by what it printed and steps by the files it leaves;
// how it ended tells, besides, whether it was killed or failed half-way.
class IToolRunner {
 public:
  virtual ~IToolRunner() = default;
  // With `capture`, everything the tool wrote to standard output and standard
  // error, in order, as one text (otherwise the empty text), and how the
  // tool's process ended.
  virtual ToolResult execute(const ToolCommand& command, bool capture) = 0;
  // The captured text alone.
  std::string run(const ToolCommand& command, bool capture) {
    return execute(command, capture).output;
  }

  // Told the per cent (0..100) each time the running tool reports how far it
  // has come; the reports never reach the captured text. Empty: nobody.
  virtual void set_progress_listener(std::function<void(int percent)> listener) {}
  // Ends the running tool and whatever it started, at once; its run then
  // returns, ended as Stopped. Nothing happens when no tool runs.
  virtual void stop_running_tool() {}
  // A runner of the same kind for a worker thread of the job pool, used
  // there while this one serves the interface thread; null when this runner
  // cannot work off the interface thread (the pool then runs its jobs one at
  // a time, here, with this runner).
  virtual std::unique_ptr<IToolRunner> make_worker_runner() { return nullptr; }

  // 停止: ends the running tool, and is remembered until the next command
  // clears it, so that a command stops before its next row also when the
  // stop came between two tools. The one place a stop is known.
  void request_stop() {
    stop_requested_ = true;
    stop_running_tool();
    if (stop_listener_) stop_listener_();
  }
  bool stop_requested() const { return stop_requested_; }
  // Every command starts with no stop pending.
  void clear_stop() { stop_requested_ = false; }
  // Told of each stop request, after the runner's own tool was ended: the job
  // pool ends its workers' tools too. Empty: nobody.
  void set_stop_listener(std::function<void()> listener) { stop_listener_ = std::move(listener); }

 private:
  // Set on the interface thread, read by the pool's workers.
  std::atomic<bool> stop_requested_ = false;
  std::function<void()> stop_listener_;
};

// Whether 停止 came during a stretch of work, such as one row's tools. A stop
// already pending when the stretch began does not count: that one came
// between two tools, and the command ends after its current row.
class StopDuring {
 public:
  explicit StopDuring(const IToolRunner& runner)
      : runner_(&runner), pending_(runner.stop_requested()) {}
  bool happened() const { return !pending_ && runner_->stop_requested(); }

 private:
  const IToolRunner* runner_;
  bool pending_;
};

}  // namespace lum
