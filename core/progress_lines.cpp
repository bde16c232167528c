/*
 * Separates progress lines from the rest of a tool's output, whatever pieces it arrives in. feed
 * copies ordinary text in bulk and gives the bytes at a line's start to hold one at a time; held_
 * and mode_ carry an undecided line over to the next call. Call finish at the end of the output,
 * or the held bytes are lost.
 */
#include "core/progress_lines.h"

#include <cstring>

namespace lum {

namespace {
constexpr char kPrefix[] = "progress ";
constexpr size_t kPrefixLength = sizeof kPrefix - 1;
constexpr size_t kMaxDigits = 3;
}  // namespace

bool ProgressLineFilter::hold(char c, const Listener& listener, bool& complete) {
  complete = false;
  // In "progress 42\r\n" the number ends at index 11, so '\r' is accepted at 11 and '\n' at 11 or,
  // after '\r', at 12.
  const size_t at = held_.size();
  held_.push_back(c);
  if (at < kPrefixLength) return c == kPrefix[at];

  size_t digits = 0;
  while (kPrefixLength + digits < held_.size() && held_[kPrefixLength + digits] >= '0' &&
         held_[kPrefixLength + digits] <= '9')
    ++digits;
  const size_t after = kPrefixLength + digits;  // where the number ends
  if (at < after) return digits <= kMaxDigits;  // one more digit
  if (digits == 0) return false;
  if (c == '\r') return at == after;
  if (c != '\n' || !(at == after || (at == after + 1 && held_[after] == '\r'))) return false;

  const int percent = std::stoi(held_.substr(kPrefixLength, digits));
  if (percent > 100) return false;
  complete = true;
  if (listener) listener(percent);
  return true;
}

void ProgressLineFilter::feed(const char* data, size_t size, std::string* kept,
                              const Listener& listener) {
  size_t i = 0;
  while (i < size) {
    if (mode_ == Mode::InLine) {
      // Pass on, in one piece, everything up to the next line that starts
      // with the progress word's first letter.
      size_t end = size;
      for (const char* nl = static_cast<const char*>(std::memchr(data + i, '\n', size - i)); nl;
           nl = static_cast<const char*>(std::memchr(nl + 1, '\n', size - (nl + 1 - data)))) {
        const size_t next = static_cast<size_t>(nl - data) + 1;
        // When the data ends with this newline, the next line's first byte is still unknown, so
        // the next call has to start at a line's start.
        if (next == size || data[next] == kPrefix[0]) {
          end = next;
          mode_ = Mode::LineStart;
          break;
        }
      }
      if (kept) kept->append(data + i, end - i);
      i = end;
      continue;
    }
    const char c = data[i++];
    bool complete = false;
    if (hold(c, listener, complete)) {
      mode_ = complete ? Mode::LineStart : Mode::Holding;
      if (complete) held_.clear();
      continue;
    }
    // held_ already contains the byte that failed, so the whole text goes out in its order.
    if (kept) kept->append(held_);
    held_.clear();
    // The failing byte may itself be the newline, as in "pro\n".
    mode_ = c == '\n' ? Mode::LineStart : Mode::InLine;
  }
}

void ProgressLineFilter::finish(std::string* kept) {
  if (kept) kept->append(held_);
  held_.clear();
  mode_ = Mode::LineStart;
}

}  // namespace lum
