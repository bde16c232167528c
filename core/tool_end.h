#pragma once
// How a console tool's process ended. The output file stays the judge of a
// step, but a tool that was killed or exited with a failure has not finished
// its work, whatever it left behind.
#include <string>

namespace lum {

struct ToolEnd {
  enum class Kind {
    NotStarted,  // missing tool, bad path, or another run was active
    Exited,      // `code` is the exit status
    Signalled,   // `code` is the signal that ended it
    Stopped,     // ended by 停止 (the runner killed it; `code` is the signal)
  };
  Kind kind = Kind::NotStarted;
  int code = 0;

  static ToolEnd exited(int status) { return {Kind::Exited, status}; }
  static ToolEnd signalled(int signal) { return {Kind::Signalled, signal}; }
  static ToolEnd stopped(int signal) { return {Kind::Stopped, signal}; }
  // From a status that waitpid gave.
  static ToolEnd from_wait_status(int status);

  bool succeeded() const { return kind == Kind::Exited && code == 0; }
  // Killed, by 停止 or otherwise: whatever it wrote is unfinished.
  bool killed() const { return kind == Kind::Signalled || kind == Kind::Stopped; }
  // "exit 0", "exit 3", "signal 9", "stopped", "not started": for logs and
  // tests.
  std::string describe() const;
  bool operator==(const ToolEnd&) const = default;
};

// What one run of a tool gave: its captured output (empty without capture)
// and how it ended.
struct ToolResult {
  std::string output;
  ToolEnd end;
};

}  // namespace lum
