/*
 * Works out where the program's files are and hands out the system services it uses. system_paths
 * gathers the paths from the password database, /proc and the environment, while the constructor
 * accepts any set it is given. Each service is made on first request and then kept, unless a
 * setter has put another in its place.
 */
#include "platform/platform.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/encoding.h"
#include "core/paths.h"
#include "core/tool_runner.h"
#include "platform/association_shell.h"
#include "platform/x11_desktop_apps.h"

namespace lum {

namespace {

std::string home_from_password_database() {
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, so the result pointer is tested too. An
  // entry too large for the buffer ends up at "/" as well.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found ||
      !found->pw_dir || !*found->pw_dir)
    return "/";
  return with_trailing_separator(utf8_to_gbk(found->pw_dir));
}

std::string own_executable() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink cuts a long path silently and adds no terminator. A result of 4096 bytes fills the
  // buffer and may be cut, so it counts as unknown; 4095 bytes are accepted.
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return {};
  return utf8_to_gbk(std::string(buf.data(), static_cast<size_t>(n)));
}

}  // namespace

Platform::Platform(PlatformPaths paths) : paths_(std::move(paths)) {}

Platform::~Platform() = default;

PlatformPaths Platform::system_paths() {
  PlatformPaths p;
  p.home = home_from_password_database();
  p.program_path = own_executable();
  // The XDG rule: only an absolute $XDG_CONFIG_HOME counts.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string config = (xdg && xdg[0] == '/') ? with_trailing_separator(utf8_to_gbk(xdg))
                                              : p.home + ".config/";
  p.registry_file = config + "lumarest/registry.sqlite";
  // Named without "bin/../": the found programs' paths are shown and stored.
  if (!p.program_path.empty())
    p.installed_apps =
        std::filesystem::path(folder_of(p.program_path) + LUMAREST_APPS_FROM_PROGRAM)
            .lexically_normal()
            .string();
  return p;
}

std::string Platform::program_folder() const { return folder_of(paths_.program_path); }

std::string Platform::program_file_name() const { return file_name_of(paths_.program_path); }

std::string Platform::own_files_folder() const {
  const std::string folder = program_folder();
  const std::string shared_bin = std::string(kSepText) + LUMAREST_INSTALL_BINDIR + kSep;
  // With a bindir of "bin", a program folder ending in "/bin/" would count as installed, and its
  // files go beside the registry file even if the folder is writable.
  const bool installed = folder.ends_with(shared_bin);
  // Paths are held in GBK, so the folder is converted back to UTF-8 for the system call.
  if (!folder.empty() && !installed && ::access(gbk_to_utf8(folder).c_str(), W_OK) == 0)
    return folder;
  return folder_of(paths_.registry_file);
}

bool Platform::is_64bit_system() const {
  // A value preset in the paths overrides the uname check.
  if (paths_.is_64bit) return *paths_.is_64bit;
  utsname u{};
  if (::uname(&u) != 0) return false;
  return std::strcmp(u.machine, "x86_64") == 0 || std::strcmp(u.machine, "aarch64") == 0 ||
         std::strcmp(u.machine, "ia64") == 0;
}

RegistryStore& Platform::registry() {
  if (!registry_) registry_ = std::make_unique<RegistryStore>(paths_.registry_file);
  return *registry_;
}

IToolRunner& Platform::runner() {
  if (!runner_) runner_ = std::make_unique<ToolRunner>();
  return *runner_;
}

IShell& Platform::shell() {
  // Making the shell also creates the registry store, which the shell keeps by reference.
  if (!shell_)
    shell_ = std::make_unique<AssociationShell>(
        registry(), registry_view());
  return *shell_;
}

IDesktopApps& Platform::desktop() {
  if (!desktop_) desktop_ = std::make_unique<X11DesktopApps>();
  return *desktop_;
}

// The previous object is destroyed here, so references from an earlier desktop() call must no
// longer be used. Passing null makes the next desktop() call build the default again.
void Platform::set_desktop(std::unique_ptr<IDesktopApps> desktop) {
  desktop_ = std::move(desktop);
}

void Platform::set_runner(std::unique_ptr<IToolRunner> runner) { runner_ = std::move(runner); }

void Platform::set_shell(std::unique_ptr<IShell> shell) { shell_ = std::move(shell); }

}  // namespace lum
