#pragma once
#include <stdexcept>
#include <string>

namespace lumt {

// A tool stops at the first thing it cannot do; main() turns this into one
// line on stderr and a non-zero exit status.
class ToolFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& message);

// Fails with `what` and FFmpeg's text for `averror` when averror < 0.
void check_av(int averror, const std::string& what);

std::string av_error_text(int averror);

}  // namespace lumt
