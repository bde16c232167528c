/*
 * Cuts GBK paths at their last separator or dot. The searches go through the text helpers, whose
 * positions count from one and are negative when nothing is found.
 */
#include "core/paths.h"

#include "core/gbk_text.h"

namespace lum {

std::string file_name_of(std::string_view path) {
  int p = text::find_last(path, kSepText);
  if (p < 0) return std::string(path);
  return std::string(path.substr(static_cast<size_t>(p)));
}

std::string folder_of(std::string_view path) {
  int p = text::find_last(path, kSepText);
  if (p < 0) return {};
  return std::string(path.substr(0, static_cast<size_t>(p)));
}

std::string extension_of(std::string_view path) {
  auto pieces = text::split(file_name_of(path), ".");
  if (pieces.empty()) return {};
  return text::to_half_width(text::to_lower(pieces.back()));
}

// For "a/b.c" slash is 2 and dot is 4, so one character from position 3 is taken: "b". A dot
// before the last separator belongs to a folder, and the result is then empty.
std::string base_name_of(std::string_view path) {
  int slash = text::find_last(path, kSepText);
  int dot = text::find_last(path, ".");
  if (slash < 0 || dot < 0 || dot < slash) return {};
  return text::mid(path, slash + 1, dot - slash - 1);
}

std::string with_trailing_separator(std::string_view folder) {
  std::string out(folder);
  if (text::right(out, 1) != kSepText) out += kSep;
  return out;
}

}  // namespace lum
