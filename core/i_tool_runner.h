#pragma once
#include <functional>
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

  // 停止: ends the running tool, and is remembered until the next command
  // clears it, so that a command stops before its next row also when the
  // stop came between two tools. The one place a stop is known.
  void request_stop() {
    stop_requested_ = true;
    stop_running_tool();
  }
  bool stop_requested() const { return stop_requested_; }
  // Every command starts with no stop pending.
  void clear_stop() { stop_requested_ = false; }

 private:
  bool stop_requested_ = false;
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
