#pragma once
#include <string>

#include "core/tool_command.h"

namespace lum {

// Runs one console tool to its end while the window keeps handling events.
// No exit code: callers judge a tool by the files it leaves or by what it
// printed.
class IToolRunner {
 public:
  virtual ~IToolRunner() = default;
  // With `capture`, everything the tool wrote to standard output and standard
  // error, in order, as one text; otherwise the empty text.
  virtual std::string run(const ToolCommand& command, bool capture) = 0;
};

}  // namespace lum
