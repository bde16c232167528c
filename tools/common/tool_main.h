#pragma once
#include <functional>

namespace lumt {

// Runs a tool's body: FFmpeg's own logging is silenced (our reports must stay
// parseable), failures become one "tool: error: ..." line and exit status 1.
int run_tool(const char* tool_name, const std::function<void()>& body);

}  // namespace lumt
