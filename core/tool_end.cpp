/*
 * Translates a wait status into a ToolEnd and words it for logs. A stop looks like any other
 * signal here; ToolRunner::execute turns it into Stopped afterwards.
 */
#include "core/tool_end.h"

#include <sys/wait.h>

namespace lum {

ToolEnd ToolEnd::from_wait_status(int status) {
  if (WIFEXITED(status)) return exited(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return signalled(WTERMSIG(status));
  // A status that is neither an exit nor a fatal signal leaves the default, NotStarted.
  return {};
}

std::string ToolEnd::describe() const {
  switch (kind) {
    case Kind::Exited:
      return "exit " + std::to_string(code);
    case Kind::Signalled:
      return "signal " + std::to_string(code);
    case Kind::Stopped:
      return "stopped";
    case Kind::NotStarted:
      break;
  }
  return "not started";
}

}  // namespace lum
