/*
 * Turns errors into ToolFailure exceptions. check_av() lets zero and positive results pass, so a
 * sample count can be checked like a status code.
 */
#include "common/tool_failure.h"

extern "C" {
#include <libavutil/error.h>
}

namespace lumt {

void fail(const std::string& message) { throw ToolFailure(message); }

std::string av_error_text(int averror) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(averror, text, sizeof text);
  return text;
}

void check_av(int averror, const std::string& what) {
  if (averror < 0) fail(what + ": " + av_error_text(averror));
}

}  // namespace lumt
