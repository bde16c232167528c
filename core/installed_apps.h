#pragma once
// The encoder and authoring applications the user installed, as found at
// start-up: an empty path for one that was not found.
#include <array>
#include <string>

#include "core/app_kind.h"

namespace lum {

struct InstalledApps {
  std::array<std::string, kAppKindCount> paths;
  // The page that tells how to install a missing one.
  std::string install_help_page;

  std::string& path(AppKind k) { return paths[static_cast<int>(k) - 1]; }
  const std::string& path(AppKind k) const { return paths[static_cast<int>(k) - 1]; }
  bool has(AppKind k) const { return !path(k).empty(); }
};

}  // namespace lum
