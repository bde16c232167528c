#pragma once
// Reading a text from the registry by one path that names a key and a value.
#include <string>

#include "platform/platform.h"
#include "platform/registry_store.h"

namespace lum {

// A path ending with "\" reads the key's default value; otherwise its last
// component is the value's name. Only string values (REG_SZ, REG_EXPAND_SZ)
// are read, without their zero byte; anything else reads as the empty text.
// Reads see the store's default view, as a program without 64-bit flags does.
std::string read_registry_text(Platform& platform, RegistryRoot root, const std::string& path);

}  // namespace lum
