/*
 * Takes the lower-case extension from a path; a dot before the last slash belongs to a folder, so
 * "a.b/c" gives an empty string.
 */
#include "common/file_names.h"

#include <algorithm>
#include <cctype>

namespace lumt {

std::string lower_extension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

}  // namespace lumt
