#include "app/registry_write.h"

namespace lum {

bool write_registry_value(Platform& platform, RegistryRoot root, const std::string& key_path,
                          const std::string& value_name, const std::string& data,
                          RegistryType type, bool type_given) {
  int code = static_cast<int>(root);
  if (code < 1 || code > 5) return false;
  if (!type_given) type = RegistryType::Sz;
  // File-system redirection and registry reflection have no counterpart in
  // the store: only the choice of view remains of the 64-bit handling.
  return platform.registry().set_value(root, platform.registry_view(), key_path, value_name,
                                       type, data + '\0');
}

bool set_compat_layer(Platform& platform, const std::string& exe_path,
                      const std::string& layer_words) {
  return write_registry_value(platform, RegistryRoot::CurrentUser, kCompatLayersKey, exe_path,
                              layer_words, RegistryType::Sz, false);
}

}  // namespace lum
