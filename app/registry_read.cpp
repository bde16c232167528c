/*
 * Splits a path at its last backslash: "Software\App\Dir" reads value "Dir" of key "Software\App".
 * Without a backslash, the key is empty.
 */
#include "app/registry_read.h"

#include "core/gbk_text.h"

namespace lum {

std::string read_registry_text(Platform& platform, RegistryRoot root, const std::string& path) {
  int slash = text::find_last(path, "\\");
  std::string key = slash > 0 ? text::left(path, slash - 1) : std::string();
  std::string name = slash > 0 ? path.substr(static_cast<size_t>(slash)) : path;
  return platform.registry().read_string(root, RegistryView::Default, key, name);
}

}  // namespace lum
