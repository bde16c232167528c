/*
 * Picks the Backgrounds folder by whether the user may write to the program's own folder, else
 * takes one under the user's data folder. It only builds the path and creates nothing. Paths are
 * GBK here and turn into UTF-8 for the access check.
 */
#include "project/dvdlab_backgrounds.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/encoding.h"
#include "core/paths.h"

namespace lum {

namespace {

// $XDG_DATA_HOME when absolute, else ~/.local/share/ (home from the password
// database, as everywhere in the program).
std::string user_data_folder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return with_trailing_separator(utf8_to_gbk(xdg));
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found ||
      !found->pw_dir || !*found->pw_dir)
    return {};
  return with_trailing_separator(utf8_to_gbk(found->pw_dir)) + ".local/share/";
}

}  // namespace

std::string dvdlab_backgrounds_folder(const std::string& dvdlab_folder) {
  if (::access(gbk_to_utf8(dvdlab_folder).c_str(), W_OK) == 0) return dvdlab_folder + "Backgrounds/";
  const std::string data = user_data_folder();
  if (data.empty()) return dvdlab_folder + "Backgrounds/";
  return data + "lumarest/DVDlabPro2/Backgrounds/";
}

}  // namespace lum
