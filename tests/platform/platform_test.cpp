/*
 * Checks how Platform works out its folders and the system's word size, and how it opens a
 * document with the associated program or else with xdg-open. Most tests fill a PlatformPaths by
 * hand and build a Platform from it, which keeps home and registry inside a temporary folder.
 * Opening a document leads from its extension through two registry entries to a command line,
 * which is split into arguments and started as a separate process. Small shell scripts act as the
 * programs and leave a marker file for the test to wait for. Environment variables belong to the
 * whole process, so each change is held by a guard for one scope.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/tool_runner.h"
#include "platform/association_shell.h"
#include "support/temp_folder.h"
#include "support/wait_for_file.h"

namespace lum {
namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvGuard {
 public:
  // The old value is copied before the change, because the pointer from getenv may not outlive a
  // setenv. A null value removes the variable for the guard's lifetime.
  EnvGuard(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    if (had_)
      ::setenv(name_.c_str(), old_.c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  // Tells a variable that was unset from one set to empty text; the destructor restores these two
  // cases differently.
  bool had_ = false;
};

TEST(Platform, SystemPaths) {
  // The system gives UTF-8 while the program's paths are GBK, so the expected home is converted.
  // It also gets a closing slash, unless it is "/" already.
  std::string home = utf8_to_gbk(::getpwuid(::getuid())->pw_dir);
  if (home.back() != '/') home += '/';
  {
    // HOME points elsewhere to show that it is not consulted, and with XDG_CONFIG_HOME unset the
    // registry falls back to .config in the real home.
    EnvGuard fake_home("HOME", "/nonexistent-home");
    EnvGuard xdg("XDG_CONFIG_HOME", nullptr);
    PlatformPaths p = Platform::system_paths();
    EXPECT_EQ(p.home, home) << "from the password database, not $HOME";
    EXPECT_EQ(p.registry_file, home + ".config/lumarest/registry.sqlite");
    EXPECT_EQ(p.program_path, std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_FALSE(p.is_64bit.has_value());
    // Installed, bin/lumarest finds its stand-ins in lib/lumarest/.
    namespace sfs = std::filesystem;
    // Two steps up from the program, then down: /usr/bin/lumarest gives /usr/lib/lumarest/.
    EXPECT_EQ(p.installed_apps,
              (sfs::path(p.program_path).parent_path().parent_path() / "lib/lumarest/").string());
  }
  {
    EnvGuard xdg("XDG_CONFIG_HOME", "/tmp/some config");
    EXPECT_EQ(Platform::system_paths().registry_file, "/tmp/some config/lumarest/registry.sqlite");
  }
  {
    // The XDG base directory rules say that a relative path is to be ignored, so the result is the
    // same as with the variable unset.
    EnvGuard xdg("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(Platform::system_paths().registry_file, home + ".config/lumarest/registry.sqlite");
  }
}

TEST(Platform, ProgramFileAndArchitecture) {
  PlatformPaths paths;
  paths.home = "/tmp/h/";
  paths.program_path = "/opt/" + G("音乐") + "/Lumarest.exe";
  // is_64bit is still unset in these paths, so this object takes its answer from the machine, as
  // the uname check below confirms.
  Platform forced64(paths);
  EXPECT_EQ(forced64.program_folder(), "/opt/" + G("音乐") + "/");
  EXPECT_EQ(forced64.program_file_name(), "Lumarest.exe");

  utsname u{};
  ASSERT_EQ(::uname(&u), 0);
  bool native64 = std::strcmp(u.machine, "x86_64") == 0 || std::strcmp(u.machine, "aarch64") == 0;
  EXPECT_EQ(forced64.is_64bit_system(), native64);
  for (bool forced : {true, false}) {
    // A set value overrides the machine in both directions, and the registry view follows it.
    paths.is_64bit = forced;
    Platform p(paths);
    EXPECT_EQ(p.is_64bit_system(), forced);
    EXPECT_EQ(p.registry_view(), forced ? RegistryView::View64 : RegistryView::Default);
  }
  EXPECT_NE(dynamic_cast<ToolRunner*>(&forced64.runner()), nullptr);
}

TEST(Platform, OwnFilesBesideAProgramInItsOwnFolderElseInTheUsersFolder) {
  testing::TempFolder tmp;
  const std::string user_folder = tmp.path() + "config/lumarest/";
  struct Case {
    const char* what;
    std::string program;
    std::string expected;
  };
  // The program's own folder is used when it can be written and is not a shared bin. Otherwise,
  // and when the program's path is empty, the files go to the folder that holds the registry file.
  // The "gone" folder is not created, so it cannot be written.
  const Case cases[] = {
      {"a build or copied folder", tmp.make_folder("run") + "/lumarest", tmp.path() + "run/"},
      {"installed into a shared bin/", tmp.make_folder("usr/bin") + "/lumarest", user_folder},
      {"a folder it cannot write", tmp.path() + "gone/lumarest", user_folder},
      {"unknown", "", user_folder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlatformPaths paths;
    paths.program_path = c.program;
    paths.registry_file = user_folder + "registry.sqlite";
    EXPECT_EQ(Platform(paths).own_files_folder(), c.expected);
  }
}

TEST(Platform, OpenCommandSplitting) {
  // The blank in this path must not split it: the target stays one argument wherever %1 is
  // replaced.
  const std::string target = G("/音乐/My Disc/光盘.wld");
  struct Case {
    std::string command;
    std::vector<std::string> args;
  };
  // Without a %1 the target is added at the end. Quotes may open in the middle of an argument, so
  // --open="%1" stays in one piece. In the program's own name %1 is left as it is, and a command
  // with no program gives no arguments at all.
  const std::vector<Case> cases = {
      {"\"/opt/Minnetonka Audio Software/discWelder CHROME/discWelderCHROMEII.exe\" \"%1\"",
       {"/opt/Minnetonka Audio Software/discWelder CHROME/discWelderCHROMEII.exe", target}},
      {"/usr/bin/app %1", {"/usr/bin/app", target}},
      {"/usr/bin/app", {"/usr/bin/app", target}},
      {"  /usr/bin/app  --open=\"%1\"  -x ", {"/usr/bin/app", "--open=" + target, "-x"}},
      {"\"/p/%1.exe\" \"%1\"", {"/p/%1.exe", target}},
      {"", {}},
      {"   ", {}},
      {"\"\" \"%1\"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(split_open_command(c.command, target), c.args) << c.command;

  // Unquoted, the program is the shortest prefix ending at a blank that names
  // an existing file.
  testing::TempFolder tmp;
  ASSERT_TRUE(fs::make_folder(tmp.path() + "Audio Software"));
  ASSERT_TRUE(fs::make_folder(tmp.path() + "Audio Software/DVD lab"));
  const std::string exe = tmp.path() + "Audio Software/DVD lab/dvdlabpro.exe";
  ASSERT_TRUE(fs::write_file(exe, "#!/bin/sh\n"));
  // The prefixes ending at "Audio" and at "DVD" name no file, so the search goes on to the full
  // path of the program.
  EXPECT_EQ(split_open_command(exe + " \"%1\" -x", target),
            (std::vector<std::string>{exe, target, "-x"}));
  EXPECT_EQ(split_open_command(exe + " %1", target), (std::vector<std::string>{exe, target}));
  // No prefix names a file here, so the program ends at the first blank and the rest of its path
  // becomes an argument.
  EXPECT_EQ(split_open_command(tmp.path() + "Audio Software/missing.exe \"%1\"", target),
            (std::vector<std::string>{tmp.path() + "Audio", "Software/missing.exe", target}));
}

// A folder with a program that writes its first argument into a marker file,
// standing for an associated application or for xdg-open.
struct Opener {
  // The script writes to a temporary name and then renames it, so a waiting test cannot see a
  // half-written marker. It calls mv by its full path because the tests reduce PATH to their own
  // folder.
  explicit Opener(const std::string& folder, const std::string& name) {
    path = folder + name;
    marker = path + ".marker";
    std::string script =
        "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.marker.tmp\" && /bin/mv \"$0.marker.tmp\" \"$0.marker\"\n";
    fs::write_file(path, script);
    fs::set_permissions(path, 0755);
  }
  // Removes the marker after reading it, so the next call waits for a new start and cannot return
  // the previous one.
  std::string opened() {
    if (!testing::wait_for_file(gbk_to_utf8(marker))) return "<nothing opened>";
    auto text = fs::read_file(marker, 4096);
    fs::remove_file(marker);
    return text ? *text : "";
  }
  std::string path, marker;
};

// Makes the two links that opening follows: the extension's default value names a program key, and
// that key's shell\open\command holds the command line. Both strings are stored with their closing
// zero byte.
void associate(RegistryStore& reg, RegistryView view, const std::string& ext,
               const std::string& program, const std::string& command) {
  reg.set_value(RegistryRoot::ClassesRoot, view, ext, "", RegistryType::Sz, program + '\0');
  reg.set_value(RegistryRoot::ClassesRoot, view, program + "\\shell\\open\\command", "",
                RegistryType::Sz, command + '\0');
}

TEST(Platform, ShellOpensWithTheAssociatedProgramElseXdgOpen) {
  testing::TempFolder tmp;
  std::string bin = tmp.path() + "bin/";
  std::string apps = tmp.path() + G("程序 文件") + "/";
  ASSERT_TRUE(fs::make_folder(bin));
  ASSERT_TRUE(fs::make_folder(apps));
  Opener app(apps, "dvdlabpro.exe");
  Opener xdg(bin, "xdg-open");
  // PATH holds just this folder, so the xdg-open that is found is the script above and not the
  // desktop's own.
  EnvGuard path("PATH", gbk_to_utf8(bin).c_str());

  PlatformPaths paths;
  paths.home = tmp.path();
  paths.registry_file = tmp.path() + "config/lumarest/registry.sqlite";
  paths.is_64bit = true;
  Platform platform(paths);
  RegistryStore& reg = platform.registry();
  associate(reg, RegistryView::View64, ".dal", "dvdlabpro", "\"" + app.path + "\" \"%1\"");
  // Written as the program registers itself: an unquoted path with a blank.
  associate(reg, RegistryView::Default, ".wld", "discWelderCHROME", app.path + " \"%1\"");
  // A program given without a folder is not started from the association; this file goes to
  // xdg-open below.
  associate(reg, RegistryView::View64, ".rel", "relative", "dvdlabpro.exe \"%1\"");

  // File names are data: blanks, quotes, `$` and backquotes reach the
  // program unchanged.
  const std::string odd = tmp.path() + G("光盘 $(touch x) `y` \"z\".DAL");
  // The extension is in upper case, yet it must match the ".dal" entry.
  platform.shell().open(odd);
  EXPECT_EQ(app.opened(), gbk_to_utf8(odd));

  platform.shell().open(tmp.path() + "disc.wld");
  EXPECT_EQ(app.opened(), gbk_to_utf8(tmp.path()) + "disc.wld") << "found in the other view";

  // Four ways to end at xdg-open: an extension with no entry, a folder, a web address even though
  // it ends in .dal, and an association whose program has no full path.
  for (const std::string& target :
       {tmp.path() + "song.wav", tmp.path(), std::string("http://example.com/page.dal"),
        tmp.path() + "x.rel"}) {
    platform.shell().open(target);
    EXPECT_EQ(xdg.opened(), gbk_to_utf8(target)) << "not associated: " << target;
  }
  EXPECT_FALSE(fs::exists(tmp.path() + "x")) << "nothing ran through a shell";
}

TEST(Platform, StartDetachedReportsWhatCouldNotStart) {
  // Without a settling time, the result tells just whether the program could be started.
  EXPECT_FALSE(start_detached({"/nonexistent/program"}));
  EXPECT_FALSE(start_detached({}));
  EXPECT_TRUE(start_detached({"/bin/true"}));
  // Given time to settle, a program that fails at once has not opened
  // anything; one still running when the time is up has.
  const std::chrono::milliseconds settle{3000};
  EXPECT_FALSE(start_detached({"/bin/false"}, {}, settle));
  // The shell kills itself, so it ends by a signal and has no exit code; that counts as a failure
  // too.
  EXPECT_FALSE(start_detached({"/bin/sh", "-c", "kill -9 $$"}, {}, settle));
  EXPECT_TRUE(start_detached({"/bin/true"}, {}, settle));
  EXPECT_TRUE(start_detached({"/bin/sleep", "30"}, {}, std::chrono::milliseconds(100)));
}

TEST(Platform, ShellOpenFailsWhenTheDesktopsOpenerFindsNoMethod) {
  testing::TempFolder tmp;
  const std::string bin = tmp.path() + "bin/";
  ASSERT_TRUE(fs::make_folder(bin));
  // As xdg-open ends where no program opens folders.
  fs::write_file(bin + "xdg-open",
                 "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
  fs::set_permissions(bin + "xdg-open", 0755);
  EnvGuard path("PATH", gbk_to_utf8(bin).c_str());
  PlatformPaths paths;
  paths.home = tmp.path();
  paths.registry_file = tmp.path() + "config/lumarest/registry.sqlite";
  Platform platform(paths);
  // The opener starts but soon exits with 3, and open() must report that as a failure.
  EXPECT_FALSE(platform.shell().open(tmp.path()));
}

}  // namespace
}  // namespace lum
