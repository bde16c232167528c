#pragma once
// State that lives for the whole run and is shared between the subsystems.
// One instance is owned by the application and handed to what needs it.
#include <array>
#include <string>
#include <vector>

#include "core/app_kind.h"

namespace lum {

struct GlobalState {
  std::string drive_root;   // ends with the separator
  std::string output_root;  // ends with the separator once the work folders are set
  bool command_running = false;  // a long command is under way (LongCommand)
  std::array<std::string, kAppKindCount> discovered_app_paths;
  std::vector<std::string> format_descriptions;
  std::string format_help_page;

  std::string& app_path(AppKind k) { return discovered_app_paths[static_cast<int>(k) - 1]; }
  const std::string& app_path(AppKind k) const {
    return discovered_app_paths[static_cast<int>(k) - 1];
  }
  // Where the console tools lie.
  std::string tools_folder() const { return drive_root + "Encoder/"; }
};

}  // namespace lum
