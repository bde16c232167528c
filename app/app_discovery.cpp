#include "app/app_discovery.h"

#include "app/registry_read.h"
#include "app/registry_write.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/paths.h"

namespace lum {

namespace {

constexpr const char* kMinnetonka = "Minnetonka Audio Software/";
constexpr const char* kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
// 13 bytes: a DVD-lab PRO candidate built from an empty registry text is
// exactly this long and is refused.
constexpr const char* kDvdLabExe = "DVDlabPRO.exe";

// The first of the files that exists, or empty.
std::string first_existing(const std::vector<std::string>& candidates) {
  for (const auto& c : candidates)
    if (fs::exists(c)) return c;
  return {};
}

// `relative` under each place applications are installed, in the order they
// are searched: both Program Files roots, then the stand-ins installed with
// the program (a program the user installed wins over them).
std::vector<std::string> under_install_roots(const PlatformPaths& p, const std::string& relative) {
  std::vector<std::string> paths = {p.program_files_x86 + relative, p.program_files + relative};
  if (!p.installed_apps.empty()) paths.push_back(p.installed_apps + relative);
  return paths;
}

// A SurCode encoder: its folder under either Program Files root, else its
// App Paths entry, accepted as it stands.
std::string find_surcode(Platform& platform, const std::string& folder_and_exe,
                         const std::string& exe) {
  std::string found =
      first_existing(under_install_roots(platform.paths(), kMinnetonka + folder_and_exe));
  if (!found.empty()) return found;
  return read_registry_text(platform, RegistryRoot::LocalMachine,
                            std::string(kAppPaths) + exe + "\\");
}

std::string find_disc_welder(Platform& platform) {
  const std::string folder = std::string(kMinnetonka) + "discWelder CHROME/";
  std::vector<std::string> candidates;
  for (const char* exe : {"discWelderCHROMEII.exe", "discWelderCHROME.exe"})
    for (auto& path : under_install_roots(platform.paths(), folder + exe))
      candidates.push_back(std::move(path));
  std::string found = first_existing(candidates);
  if (!found.empty()) return found;
  return read_registry_text(platform, RegistryRoot::LocalMachine,
                            std::string(kAppPaths) + "discWelderCHROME.Exe\\");
}

// The plug-in folder lies inside DVD-lab PRO's own folder.
std::string from_plugin_path(const std::string& plugin_path) {
  return text::remove_all(plugin_path, std::string("Plugins") + kSep) + kDvdLabExe;
}

std::string find_dvdlab(Platform& platform) {
  std::string found =
      first_existing(under_install_roots(platform.paths(), "DVDlabPro2/dvdlabpro.exe"));
  if (!found.empty()) return found;

  constexpr auto HKCU = RegistryRoot::CurrentUser;
  constexpr auto HKLM = RegistryRoot::LocalMachine;
  auto read = [&](RegistryRoot root, const std::string& path) {
    return read_registry_text(platform, root, path);
  };
  const std::string uninstall =
      "Microsoft\\Windows\\CurrentVersion\\Uninstall\\DVD-lab PRO 2.51_is1\\InstallLocation";
  // The last file picked in an .exe file dialog may be any program: it only
  // counts when it is DVD-lab PRO itself.
  auto picked_exe = [&] {
    std::string picked = read(
        HKCU, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU\\exe\\a");
    return text::to_lower(file_name_of(clean_found_path(picked))) == "dvdlabpro.exe"
               ? picked
               : std::string();
  };
  const std::string candidates[] = {
      from_plugin_path(read(HKCU, "Software\\DVDAuthor2\\DVD-lab\\Plugins\\Path")),
      from_plugin_path(read(HKCU, "Software\\DVDAuthor2\\DVD-lab\\" + G("插件\\路径"))),
      read(HKLM, "SOFTWARE\\Wow6432Node\\" + uninstall) + kDvdLabExe,
      picked_exe(),
      read(HKLM, "SOFTWARE\\" + uninstall) + kDvdLabExe,
  };
  for (const auto& c : candidates)
    if (c.size() > 13) return c;
  return {};
}

}  // namespace

std::string clean_found_path(const std::string& found) {
  for (const auto& piece : text::split(found, "\""))
    if (!piece.empty()) return piece;
  return {};
}

const std::string& dvdlab_palette() {
  static const std::string palette = [] {
    const unsigned char bytes[64] = {
        0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,
        0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00,
        0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x0F, 0x0F, 0x00,
        0x0F, 0x0F, 0xFF, 0x00, 0x0F, 0xFF, 0x0F, 0x00, 0xFF, 0x0F, 0x0F, 0x00,
        0x0F, 0xF0, 0x00, 0x00, 0xF0, 0x00, 0x0F, 0x00, 0x08, 0x08, 0x80, 0x00,
        0x80, 0x80, 0x00, 0x00,
    };
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }();
  return palette;
}

bool register_file_association(Platform& platform, const std::string& pattern,
                               const std::string& exe_path) {
  const std::string ext_key = "." + text::remove_all(text::remove_all(pattern, "*"), ".");
  const std::string program = base_name_of(exe_path);
  constexpr auto HKCR = RegistryRoot::ClassesRoot;
  constexpr auto Sz = RegistryType::Sz;
  constexpr auto Dword = RegistryType::Dword;
  write_registry_value(platform, HKCR, ext_key, "", program, Sz, true);
  write_registry_value(platform, HKCR, program, "BrowserFlags", dword_bytes(8), Dword, true);
  write_registry_value(platform, HKCR, program, "EditFlags", dword_bytes(0), Dword, true);
  write_registry_value(platform, HKCR, program + "\\DefaultIcon", "", exe_path + ",0", Sz, true);
  write_registry_value(platform, HKCR, program + "\\shell", "", "open", Sz, true);
  return write_registry_value(platform, HKCR, program + "\\shell\\open\\command", "",
                              exe_path + " \"%1\"", Sz, true);
}

void discover_external_apps(InstalledApps& apps, Platform& platform) {
  std::string found[5] = {
      find_surcode(platform, "SurCode CD Pro DTS/surcodedts.exe", "surcodedts.exe"),
      find_surcode(platform, "SurCode DVD DTS/surcodedvd.exe", "surcodedvd.exe"),
      find_surcode(platform, "SurCode MLP/surcodemlp.exe", "surcodemlp.exe"),
      find_disc_welder(platform),
      find_dvdlab(platform),
  };
  for (int i = 0; i < 5; ++i) apps.paths[i] = clean_found_path(found[i]);

  for (int i = 0; i < 5; ++i) {
    const std::string& exe = apps.paths[i];
    if (exe.empty()) continue;
    set_compat_layer(platform, exe, kToolLayers);
    auto kind = static_cast<AppKind>(i + 1);
    if (kind == AppKind::DiscWelderChrome) register_file_association(platform, "*.wld", exe);
    if (kind == AppKind::DvdLabPro) {
      // A bare file name has no folder to put the palette in: nothing is
      // written into whatever the current folder is.
      const std::string folder = folder_of(exe);
      if (!folder.empty()) {
        fs::remove_file(folder + "default.pal");
        fs::write_file(folder + "default.pal", dvdlab_palette());
      }
      register_file_association(platform, "*.dal", exe);
    }
  }
}

}  // namespace lum
