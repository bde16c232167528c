#pragma once
// Finding the encoder and authoring applications that the user installed:
// fixed install places under the two Program Files roots, then registry
// entries. Found applications get compatibility layers; the two authoring
// programs become the openers of their project files.
#include <string>

#include "core/installed_apps.h"
#include "platform/platform.h"

namespace lum {

// Fills apps.paths (an empty entry when an application was
// not found), then gives every found application its compatibility layers,
// registers discWelder CHROME for "*.wld" and DVD-lab PRO for "*.dal" and
// writes the program's palette as DVD-lab PRO's default.pal. Reports nothing.
void discover_external_apps(InstalledApps& apps, Platform& platform);

// Makes the program `exe_path` the opener of files matching `pattern`
// ("*.wld", "*.dal") under HKEY_CLASSES_ROOT. True when the last write, the
// open command, succeeded.
bool register_file_association(Platform& platform, const std::string& pattern,
                               const std::string& exe_path);

// A found path as stored: the first non-empty piece between double quotes,
// so that a quoted registry path loses its quotes.
std::string clean_found_path(const std::string& found);

// DVD-lab PRO's default.pal as the program writes it: 16 entries of 4 bytes.
const std::string& dvdlab_palette();

}  // namespace lum
