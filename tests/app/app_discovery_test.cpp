/*
 * Runs the discovery of external programs against a scratch platform with its own folders and
 * registry. Tests plant executables and registry values, call discover_external_apps once, and
 * then read back the paths it found and what it wrote: compatibility layers, file associations and
 * the DVD-lab palette. Planting has to come before the call. Table-driven tests build a new
 * platform for each row, so one row's files and values cannot satisfy the next. Two tests go on to
 * open a project through the shell and check which path the associated program received.
 */
#include "app/app_discovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/registry_write.h"
#include "app/scratch_platform.h"

namespace lum {
namespace {

constexpr auto HKCR = RegistryRoot::ClassesRoot;
constexpr auto HKCU = RegistryRoot::CurrentUser;
constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto Def = RegistryView::Default;
// Ends in a backslash so that an executable's name can be appended to form its key.
const std::string kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const std::string kMinnetonka = "Minnetonka Audio Software/";

// Stores the text with its closing zero as part of the data, so an empty text is still one byte
// long. A failed ASSERT here leaves only this helper; the calling test carries on.
void set_text(testing::ScratchPlatform& env, RegistryRoot root, const std::string& key,
              const std::string& name, const std::string& text) {
  ASSERT_TRUE(env.registry().set_value(root, Def, key, name, RegistryType::Sz, text + '\0'));
}

// Everything below the scratch folder's Program Files roots, as relative paths.
std::vector<std::string> files_under(const std::string& root) {
  std::vector<std::string> out;
  // The iterator throws when the root does not exist, so both Program Files folders must be there
  // even when they are empty.
  for (auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.push_back(e.path().lexically_relative(root).string());
  // Directory order is unspecified; sorting gives a list that can be compared.
  std::sort(out.begin(), out.end());
  return out;
}

// The six association values of one program, as stored.
void expect_association(testing::ScratchPlatform& env, RegistryView view, const std::string& ext,
                        const std::string& program, const std::string& exe) {
  RegistryStore& reg = env.registry();
  // A missing value is reported and then read as an empty string, so the comparisons below fail
  // with a message instead of dereferencing an empty optional.
  auto text = [&](const std::string& key, const std::string& name) {
    auto v = reg.value(HKCR, view, key, name);
    EXPECT_TRUE(v && v->type == RegistryType::Sz) << key << " " << name;
    return v ? v->data : std::string();
  };
  auto dword = [&](const std::string& key, const std::string& name) {
    auto v = reg.value(HKCR, view, key, name);
    EXPECT_TRUE(v && v->type == RegistryType::Dword) << key << " " << name;
    return v ? v->data : std::string();
  };
  EXPECT_EQ(text(ext, ""), program + '\0');
  // The expected data is the number's own bytes followed by one more zero byte, just as the
  // strings here carry their closing zero.
  EXPECT_EQ(dword(program, "BrowserFlags"), dword_bytes(8) + '\0');
  EXPECT_EQ(dword(program, "EditFlags"), dword_bytes(0) + '\0');
  EXPECT_EQ(text(program + "\\DefaultIcon", ""), exe + ",0" + '\0');
  EXPECT_EQ(text(program + "\\shell", ""), std::string("open") + '\0');
  // The quotes around %1 keep a project path with a space in it together as one argument.
  EXPECT_EQ(text(program + "\\shell\\open\\command", ""), exe + " \"%1\"" + '\0');
}

// A stand-in application that records what it was asked to open.
std::string install_recorder(testing::ScratchPlatform& env, const std::string& path) {
  // The script writes its first argument to a .tmp file beside itself and then renames it. A
  // rename within one folder is atomic, so whoever waits for the .opened file cannot read a
  // half-written path.
  return env.install(path,
                     "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && /bin/mv \"$0.tmp\" \"$0.opened\"\n");
}

// The program runs as a process of its own, so its record may appear after open() has returned and
// has to be waited for. The wait takes a UTF-8 name, while fs::read_file takes the GBK one. The
// text for a timeout cannot be mistaken for a path, so the comparison fails readably.
std::string opened_by(const std::string& exe) {
  if (!testing::wait_for_file(gbk_to_utf8(exe + ".opened"))) return "<nothing opened>";
  return fs::read_file(exe + ".opened", 4096).value_or("");
}

TEST(AppDiscovery, NothingInstalled) {
  testing::ScratchPlatform env;
  discover_external_apps(env.apps, *env.platform);
  for (const auto& entry : env.apps.paths) EXPECT_EQ(entry, "");
  // Both views are checked, so a value written to the wrong one would show up too.
  for (RegistryView view : {RegistryView::Default, RegistryView::View64}) {
    EXPECT_TRUE(env.registry().value_names(HKCU, view, kCompatLayersKey).empty());
    EXPECT_FALSE(env.registry().key_exists(HKCR, view, ".wld"));
    EXPECT_FALSE(env.registry().key_exists(HKCR, view, ".dal"));
  }
  // Discovery must not create files either, such as a palette for a program that is not there.
  EXPECT_TRUE(files_under(env.paths().program_files_x86).empty());
  EXPECT_TRUE(files_under(env.paths().program_files).empty());
}

TEST(AppDiscovery, DiscWelderChromeUnderTheX86RootOpensWldProjects) {
  testing::ScratchPlatform env;
  const std::string exe = install_recorder(
      env, env.paths().program_files_x86 + kMinnetonka + "discWelder CHROME/discWelderCHROME.exe");
  discover_external_apps(env.apps, *env.platform);

  EXPECT_EQ(env.apps.path(AppKind::DiscWelderChrome), exe);
  for (AppKind k : {AppKind::SurCodeCdProDts, AppKind::SurCodeDvdDts, AppKind::SurCodeMlp,
                    AppKind::DvdLabPro})
    EXPECT_EQ(env.apps.path(k), "");
  // The value's name is the executable's path and its data the layers. Comparing the whole list
  // also proves that no other program was entered.
  EXPECT_EQ(env.registry().value_names(HKCU, Def, kCompatLayersKey),
            std::vector<std::string>{exe});
  EXPECT_EQ(env.registry().read_string(HKCU, Def, kCompatLayersKey, exe), kToolLayers);
  expect_association(env, Def, ".wld", "discWelderCHROME", exe);
  EXPECT_FALSE(env.registry().key_exists(HKCR, Def, ".dal"));

  // The name holds Chinese characters and a space. The path is kept in GBK here but must reach the
  // program in UTF-8 and as a single argument.
  const std::string project = env.paths().home + G("光盘 一") + ".wld";
  env.platform->shell().open(project);
  EXPECT_EQ(opened_by(exe), gbk_to_utf8(project));
}

// Fixed install places come first, in their order; then App Paths, taken as
// it stands once its quotes are gone.
TEST(AppDiscovery, InstallPlacesThenAppPaths) {
  // One row plants files and at most one App Paths value, then names the path that must win. An
  // empty key plants no value, and an empty expected path means the program is not found.
  struct Case {
    const char* what;
    AppKind kind;
    std::vector<std::string> installed;  // "x86:", "pf:" or "lib:" and the rest of the path
    std::string app_paths_key, app_paths_value;
    std::string expected;  // likewise, or a literal path
  };
  const std::string dts = kMinnetonka + "SurCode CD Pro DTS/surcodedts.exe";
  const std::string dw = kMinnetonka + "discWelder CHROME/";
  // The rows fix the order x86 root, Program Files, the program's own installed folder, then App
  // Paths. For discWelder the file name outranks the place: CHROME II in Program Files or in the
  // installed folder beats CHROME in the x86 root. Install places need the exact spelling, so
  // SurCodeMLP.exe is not found where surcodemlp.exe is wanted. App Paths values are accepted
  // although no row creates the file they name.
  const Case cases[] = {
      {"x86 wins", AppKind::SurCodeCdProDts, {"x86:" + dts, "pf:" + dts}, "surcodedts.exe",
       "/reg/surcodedts.exe", "x86:" + dts},
      {"then Program Files", AppKind::SurCodeCdProDts, {"pf:" + dts}, "surcodedts.exe",
       "/reg/surcodedts.exe", "pf:" + dts},
      {"then App Paths, quotes dropped", AppKind::SurCodeCdProDts, {}, "surcodedts.exe",
       "\"/apps/SurCode CD Pro DTS/surcodedts.exe\"", "/apps/SurCode CD Pro DTS/surcodedts.exe"},
      {"DVD DTS from App Paths", AppKind::SurCodeDvdDts, {}, "surcodedvd.exe",
       "/apps/surcodedvd.exe", "/apps/surcodedvd.exe"},
      {"MLP under Program Files", AppKind::SurCodeMlp,
       {"pf:" + kMinnetonka + "SurCode MLP/surcodemlp.exe"}, "", "",
       "pf:" + kMinnetonka + "SurCode MLP/surcodemlp.exe"},
      {"CHROME II before CHROME", AppKind::DiscWelderChrome,
       {"x86:" + dw + "discWelderCHROME.exe", "pf:" + dw + "discWelderCHROMEII.exe"}, "", "",
       "pf:" + dw + "discWelderCHROMEII.exe"},
      {"discWelder App Paths key", AppKind::DiscWelderChrome, {}, "discWelderCHROME.Exe",
       "/apps/dw.exe", "/apps/dw.exe"},
      {"a wrong name in the install place", AppKind::SurCodeMlp,
       {"x86:" + kMinnetonka + "SurCode MLP/SurCodeMLP.exe"}, "", "", ""},
      {"installed with the program", AppKind::SurCodeDvdDts,
       {"lib:" + kMinnetonka + "SurCode DVD DTS/surcodedvd.exe"}, "", "",
       "lib:" + kMinnetonka + "SurCode DVD DTS/surcodedvd.exe"},
      {"a program the user installed before the one installed with it", AppKind::SurCodeCdProDts,
       {"lib:" + dts, "pf:" + dts}, "", "", "pf:" + dts},
      {"installed with it before App Paths", AppKind::SurCodeCdProDts, {"lib:" + dts},
       "surcodedts.exe", "/reg/surcodedts.exe", "lib:" + dts},
      {"CHROME II installed with it before a user's CHROME", AppKind::DiscWelderChrome,
       {"x86:" + dw + "discWelderCHROME.exe", "lib:" + dw + "discWelderCHROMEII.exe"}, "", "",
       "lib:" + dw + "discWelderCHROMEII.exe"},
      {"DVD-lab PRO installed with it", AppKind::DvdLabPro, {"lib:DVDlabPro2/dvdlabpro.exe"}, "",
       "", "lib:DVDlabPro2/dvdlabpro.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScratchPlatform env;
    // Replaces the prefix with the scratch folder it stands for: "pf:a/b.exe" loses three
    // characters and gains the Program Files root. Text without a prefix, including the empty
    // string, comes back unchanged, so literal registry paths and "not found" work as expected
    // values.
    auto resolve = [&](const std::string& spec) {
      if (spec.starts_with("x86:")) return env.paths().program_files_x86 + spec.substr(4);
      if (spec.starts_with("pf:")) return env.paths().program_files + spec.substr(3);
      if (spec.starts_with("lib:")) return env.paths().installed_apps + spec.substr(4);
      return spec;
    };
    for (const auto& f : c.installed) env.install(resolve(f));
    if (!c.app_paths_key.empty())
      set_text(env, HKLM, kAppPaths + c.app_paths_key, "", c.app_paths_value);
    discover_external_apps(env.apps, *env.platform);
    EXPECT_EQ(env.apps.path(c.kind), resolve(c.expected));
  }
}

TEST(AppDiscovery, OnlyStringValuesAreRead) {
  testing::ScratchPlatform env;
  // 0x2f is the character '/', so a reader that ignored the type would take these bytes for the
  // text "////", and the check for an empty path would catch it.
  ASSERT_TRUE(env.registry().set_value(HKLM, Def, kAppPaths + "surcodedts.exe", "",
                                       RegistryType::Dword, dword_bytes(0x2f2f2f2f)));
  // The text is a proper string but sits under the name Path, while the lookup wants the key's
  // unnamed default value.
  set_text(env, HKLM, kAppPaths + "surcodemlp.exe", "Path", "/not/the/default/value.exe");
  // The expandable string type is accepted like the plain one.
  ASSERT_TRUE(env.registry().set_value(HKLM, Def, kAppPaths + "surcodedvd.exe", "",
                                       RegistryType::ExpandSz,
                                       std::string("/apps/surcodedvd.exe") + '\0'));
  discover_external_apps(env.apps, *env.platform);
  EXPECT_EQ(env.apps.path(AppKind::SurCodeCdProDts), "");
  EXPECT_EQ(env.apps.path(AppKind::SurCodeMlp), "");
  EXPECT_EQ(env.apps.path(AppKind::SurCodeDvdDts), "/apps/surcodedvd.exe");
}

TEST(AppDiscovery, DvdLabProCandidates) {
  // The value names the plug-in folder below the program's own, so its last step is dropped and
  // the program's name added: /tools/DVDlabPro2/Plugins/ gives /tools/DVDlabPro2/DVDlabPRO.exe.
  const std::string plugins = "Software\\DVDAuthor2\\DVD-lab\\Plugins";
  const std::string plugins_cn = "Software\\DVDAuthor2\\DVD-lab\\" + G("插件");
  const std::string uninstall =
      "Microsoft\\Windows\\CurrentVersion\\Uninstall\\DVD-lab PRO 2.51_is1";
  const std::string wow = "SOFTWARE\\Wow6432Node\\" + uninstall, native = "SOFTWARE\\" + uninstall;
  const std::string mru = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU\\exe";
  struct Value {
    RegistryRoot root;
    std::string key, name, text;
  };
  struct Case {
    const char* what;
    std::vector<Value> values;
    std::string expected;
  };
  // An install location has DVDlabPRO.exe appended, which is 13 characters by itself. An empty
  // location therefore gives 13 and is refused, while "/" gives 14 and is taken. Entries from the
  // open dialog's history lose their quotes and count only if their last part is dvdlabpro.exe in
  // any case, so a folder of that name does not help.
  const std::vector<Case> cases = {
      {"plug-in folder", {{HKCU, plugins, "Path", "/tools/DVDlabPro2/Plugins/"}},
       "/tools/DVDlabPro2/DVDlabPRO.exe"},
      {"Chinese plug-in folder", {{HKCU, plugins_cn, G("路径"), "/t/DVDlabPro2/Plugins/"}},
       "/t/DVDlabPro2/DVDlabPRO.exe"},
      {"empty plug-in path refused, then Wow6432Node",
       {{HKCU, plugins, "Path", ""}, {HKLM, wow, "InstallLocation", "/wow/"}},
       "/wow/DVDlabPRO.exe"},
      {"a picked dvdlabpro.exe in any case",
       {{HKCU, mru, "a", "\"/picked/DVDLabPro.EXE\""}, {HKLM, native, "InstallLocation", "/n/"}},
       "/picked/DVDLabPro.EXE"},
      {"a picked other program is not taken",
       {{HKCU, mru, "a", "/picked/notepad.exe"}, {HKLM, native, "InstallLocation", "/n/"}},
       "/n/DVDlabPRO.exe"},
      {"a picked program named like it in its folder only",
       {{HKCU, mru, "a", "/dvdlabpro.exe/evil.exe"}}, ""},
      {"13 bytes are not enough", {{HKLM, native, "InstallLocation", ""}}, ""},
      {"14 bytes are", {{HKLM, native, "InstallLocation", "/"}}, "/DVDlabPRO.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScratchPlatform env;
    for (const auto& v : c.values) set_text(env, v.root, v.key, v.name, v.text);
    discover_external_apps(env.apps, *env.platform);
    EXPECT_EQ(env.apps.path(AppKind::DvdLabPro), c.expected);
    // The association follows the path alone: it is written for each path found here, though no
    // row creates the executable, and is absent when nothing was found.
    EXPECT_EQ(env.registry().key_exists(HKCR, Def, ".dal"), !c.expected.empty());
  }

  // Fixed install places win over the registry.
  testing::ScratchPlatform env;
  // Both sources are planted, so the result shows which is asked first. The fixed place uses the
  // lower-case file name, unlike the name built from registry folders.
  set_text(env, HKCU, plugins, "Path", "/tools/DVDlabPro2/Plugins/");
  const std::string exe = env.install(env.paths().program_files + "DVDlabPro2/dvdlabpro.exe");
  discover_external_apps(env.apps, *env.platform);
  EXPECT_EQ(env.apps.path(AppKind::DvdLabPro), exe);
}

TEST(AppDiscovery, DvdLabProGetsThePaletteAndDalProjectsInTheSixtyFourBitView) {
  testing::ScratchPlatform env(true);
  const std::string folder = env.tmp.path() + G("工具") + "/DVDlabPro2/";
  const std::string exe = install_recorder(env, folder + "DVDlabPRO.exe");
  // The planted palette is longer than the one that replaces it. Overwriting just the first 64
  // bytes would leave 236 old ones behind, and the comparison of the whole file would fail.
  env.install(folder + "default.pal", std::string(300, 'o'));
  // The folder is planted in the default view, while the results are expected in the 64-bit one.
  set_text(env, HKCU, "Software\\DVDAuthor2\\DVD-lab\\Plugins", "Path", folder + "Plugins/");
  discover_external_apps(env.apps, *env.platform);

  ASSERT_EQ(env.apps.path(AppKind::DvdLabPro), exe);
  EXPECT_EQ(fs::read_file(folder + "default.pal", 1000), dvdlab_palette());
  ASSERT_EQ(dvdlab_palette().size(), 64u);
  // The length is given because the text starts with a zero byte; without it the string would end
  // there and be empty.
  EXPECT_EQ(dvdlab_palette().substr(0, 8), std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8));
  EXPECT_EQ(dvdlab_palette().substr(56), std::string("\x08\x08\x80\x00\x80\x80\x00\x00", 8));
  expect_association(env, RegistryView::View64, ".dal", "DVDlabPRO", exe);
  EXPECT_FALSE(env.registry().key_exists(HKCR, Def, ".dal"));
  EXPECT_EQ(env.registry().read_string(HKCU, RegistryView::View64, kCompatLayersKey, exe),
            kToolLayers);

  const std::string project = env.paths().home + "disc.dal";
  env.platform->shell().open(project);
  EXPECT_EQ(opened_by(exe), gbk_to_utf8(project));
}

// A text without quotes passes unchanged. A closing quote ends the path, so arguments after it are
// dropped, as in "/a.exe" -x. An empty pair of quotes in front does not end it: ""/b.exe gives
// /b.exe.
TEST(AppDiscovery, CleaningFoundPaths) {
  const std::pair<std::string, std::string> cases[] = {
      {"\"/a b/c.exe\"", "/a b/c.exe"}, {"/a/c.exe", "/a/c.exe"}, {"", ""},
      {"\"\"", ""}, {"\"/a.exe\" -x", "/a.exe"}, {"\"\"/b.exe", "/b.exe"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(clean_found_path(in), out) << in;
}

TEST(AppDiscovery, ADamagedRegistryStoreStillFindsInstalledPrograms) {
  testing::ScratchPlatform env;
  fs::make_folder(env.tmp.path() + "config/lumarest");
  // The garbage must be in place before discovery reads the registry. Fixed install places are
  // looked up on disk, so an unreadable store may cost the registry results but not those.
  fs::write_file(env.paths().registry_file, std::string(4096, 'Z'));
  const std::string exe = env.install(env.paths().program_files + kMinnetonka +
                                      "SurCode MLP/surcodemlp.exe");
  discover_external_apps(env.apps, *env.platform);
  EXPECT_EQ(env.apps.path(AppKind::SurCodeMlp), exe);
  EXPECT_EQ(env.apps.path(AppKind::DvdLabPro), "");
}

}  // namespace
}  // namespace lum
