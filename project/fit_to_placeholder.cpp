/*
 * Pads or cuts a GBK text to a placeholder's byte length.
 */
#include "project/fit_to_placeholder.h"

#include "core/gbk_text.h"

namespace lum {

std::string fit_to_placeholder(std::string_view placeholder, std::string_view text) {
  const size_t length = placeholder.size();
  if (text.size() <= length) return std::string(text) + std::string(length - text.size(), ' ');
  std::string out;
  size_t i = 0;
  // At least two bytes are free at each step, so either width fits: at length 5, three two-byte
  // characters become two and a blank.
  while (out.size() + 1 < length && i < text.size()) {
    size_t width = text::is_lead_byte(text[i]) && i + 1 < text.size() ? 2 : 1;
    out.append(text.substr(i, width));
    i += width;
  }
  out.resize(length, ' ');
  return out;
}

}  // namespace lum
