#pragma once
// The operating-system layer in one object. The program makes it from the
// real system; tests point it at temporary folders.
#include <memory>
#include <optional>
#include <string>

#include "core/i_desktop_apps.h"
#include "core/i_shell.h"
#include "core/i_tool_runner.h"
#include "platform/registry_store.h"

namespace lum {

struct PlatformPaths {
  std::string home;                         // drive_root: ends with "/"
  std::string program_path;                 // the running program's file
  std::string program_files_x86 = "/opt/";  // "C:\Program Files (x86)\"
  std::string program_files = "/usr/local/";  // "C:\Program Files\"
  // The stand-in applications installed with the program, laid out as under
  // a Program Files root; empty: none.
  std::string installed_apps;
  std::string registry_file;                // the registry store's database
  std::optional<bool> is_64bit;             // unset: ask the system
};

class Platform {
 public:
  explicit Platform(PlatformPaths paths);
  ~Platform();

  // Home from the password database, program from /proc/self/exe, registry
  // store in $XDG_CONFIG_HOME (else ~/.config)/lumarest/registry.sqlite, the
  // installed stand-ins where the install put them relative to the program.
  static PlatformPaths system_paths();

  const PlatformPaths& paths() const { return paths_; }
  std::string program_folder() const;     // ends with "/"
  std::string program_file_name() const;
  // Where the files the program keeps "beside itself" go (the settings
  // file, the failure list, the skin): its own folder when it runs from one
  // it may write, else the registry store's folder. An installed program in
  // a shared bin/ folder never writes there, not even as root.
  std::string own_files_folder() const;
  bool is_64bit_system() const;
  // The registry view that the program's own writes go to: the 64-bit view
  // on a 64-bit system.
  RegistryView registry_view() const {
    return is_64bit_system() ? RegistryView::View64 : RegistryView::Default;
  }

  RegistryStore& registry();
  IToolRunner& runner();
  // Opens with the program registered for the extension in the registry
  // store, else with xdg-open; detached, never waited for.
  IShell& shell();
  // Other programs' windows (X11) and starting a program in a folder.
  IDesktopApps& desktop();

  // Tests replace the runner, the shell or the desktop.
  void set_runner(std::unique_ptr<IToolRunner> runner);
  void set_shell(std::unique_ptr<IShell> shell);
  void set_desktop(std::unique_ptr<IDesktopApps> desktop);

 private:
  PlatformPaths paths_;
  std::unique_ptr<RegistryStore> registry_;
  std::unique_ptr<IToolRunner> runner_;
  std::unique_ptr<IShell> shell_;
  std::unique_ptr<IDesktopApps> desktop_;
};

}  // namespace lum
