#pragma once
// A platform whose home, program folder, Program Files roots, installed
// stand-ins and registry store all lie in one scratch folder, for the start-up steps that write
// tools, registry values and palettes.
#include <filesystem>
#include <string>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/installed_apps.h"
#include "core/work_paths.h"
#include "platform/platform.h"
#include "support/temp_folder.h"
#include "support/wait_for_file.h"

namespace lum::testing {

struct ScratchPlatform {
  explicit ScratchPlatform(bool is_64bit = false,
                           const std::string& program_name = "Lumarest.exe") {
    for (const char* f : {"home", "program", "x86", "pf", "lib", "config"})
      fs::make_folder(tmp.path() + f);
    PlatformPaths paths;
    paths.home = tmp.path() + "home/";
    paths.program_path = tmp.path() + "program/" + program_name;
    paths.program_files_x86 = tmp.path() + "x86/";
    paths.program_files = tmp.path() + "pf/";
    paths.installed_apps = tmp.path() + "lib/";
    paths.registry_file = tmp.path() + "config/lumarest/registry.sqlite";
    paths.is_64bit = is_64bit;
    platform = std::make_unique<Platform>(paths);
    work.drive_root = paths.home;
  }

  const PlatformPaths& paths() const { return platform->paths(); }
  RegistryStore& registry() { return platform->registry(); }

  // Creates a file with the folders above it; returns its path.
  std::string install(const std::string& path, const std::string& contents = "program") {
    std::filesystem::create_directories(std::filesystem::path(gbk_to_utf8(path)).parent_path());
    fs::write_file(path, contents);
    fs::set_permissions(path, 0755);
    return path;
  }

  TempFolder tmp;
  std::unique_ptr<Platform> platform;
  WorkPaths work;
  InstalledApps apps;
};

}  // namespace lum::testing
