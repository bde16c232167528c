#pragma once
// Deleting one registry item named by a path, as the SurCode automation does
// before it writes an encoder's options.
#include <string>

#include "platform/platform.h"

namespace lum {

// Deletes the value named by the last component of `path` under the key the
// rest names; a path ending with "\" deletes the key named by its last
// component (with its values and subkeys) instead. `root` is a registry root
// code 1..5. On a 64-bit system the item is deleted in the 64-bit view.
// HKEY_CURRENT_USER\Software is one key in both views on the systems this
// mirrors, so an item there goes from both views. True when the delete in the
// named view succeeded (the item existed and is gone).
bool delete_registry_item(Platform& platform, int root, const std::string& path);

}  // namespace lum
