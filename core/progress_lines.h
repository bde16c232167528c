#pragma once
// Our console tools tell how far a long conversion has come with lines
// "progress N" (N = 0..100) on standard error, each one a whole line. The
// runner takes them out of the tool's output as it arrives, so the text the
// parsers read is exactly what the tool printed besides them.
#include <cstddef>
#include <functional>
#include <string>

namespace lum {

class ProgressLineFilter {
 public:
  using Listener = std::function<void(int percent)>;

  // Passes `data` on to `kept` (when not null) without its progress lines,
  // telling `listener` each one's per cent. A line may arrive in pieces: the
  // start of one that may still become a progress line is held back until
  // its end shows what it is.
  void feed(const char* data, size_t size, std::string* kept, const Listener& listener);
  // The output ended: a line held back was not a progress line after all.
  void finish(std::string* kept);

 private:
  enum class Mode { LineStart, Holding, InLine };
  // Takes one byte of a possible progress line; returns false once the line
  // can no longer be one.
  bool hold(char c, const Listener& listener, bool& complete);

  Mode mode_ = Mode::LineStart;
  std::string held_;
};

}  // namespace lum
