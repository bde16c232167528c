/*
 * Runs the body under one catch for std::exception, so standard library errors such as bad_alloc
 * are reported like a ToolFailure.
 */
#include "common/tool_main.h"

#include <cstdio>
#include <exception>

#include "common/tool_failure.h"

extern "C" {
#include <libavutil/log.h>
}

namespace lumt {

int run_tool(const char* tool_name, const std::function<void()>& body) {
  av_log_set_level(AV_LOG_QUIET);
  try {
    body();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: error: %s\n", tool_name, e.what());
  }
  return 1;
}

}  // namespace lumt
