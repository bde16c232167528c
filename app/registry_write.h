#pragma once
// The program's registry writes: the compatibility layers of the encoder
// tools and applications, file associations and encoder options all go
// through write_registry_value, which picks the 64-bit view on a 64-bit
// system.
#include <string>

#include "platform/platform.h"
#include "platform/registry_store.h"

namespace lum {

inline constexpr const char* kCompatLayersKey =
    "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers\\";
// Windows XP SP2 mode and administrator rights; for the tools and the
// discovered applications also no visual themes and no desktop composition.
inline constexpr const char* kToolLayers = "WINXPSP2 DISABLETHEMES DISABLEDWM RUNASADMIN";
inline constexpr const char* kProgramLayers = "WINXPSP2 RUNASADMIN";

// Writes `data` followed by one zero byte as the value `value_name` of
// `key_path` (created when missing) under `root`. Without `type_given` the
// value is a string (REG_SZ) whatever `type` says. On a 64-bit system the
// value goes to the 64-bit view. True when the value was written; a root
// outside 1..5 writes nothing.
bool write_registry_value(Platform& platform, RegistryRoot root, const std::string& key_path,
                          const std::string& value_name, const std::string& data,
                          RegistryType type, bool type_given);

// One value under the current user's Layers key, named by the executable's
// full path, holding the layer words.
bool set_compat_layer(Platform& platform, const std::string& exe_path,
                      const std::string& layer_words);

}  // namespace lum
