/*
 * Builds the name prefix of one process's temporary files from its number, gathers the folders of
 * the command's files and unlinks the matching entries there. A folder that cannot be opened or a
 * file that cannot be unlinked is passed over, so the result counts real removals.
 */
#include "core/unfinished_outputs.h"

#include <dirent.h>
#include <unistd.h>

#include <set>
#include <string>

#include "core/encoding.h"

namespace lum {

namespace {

std::string native_folder_of(const std::string& gbk_file) {
  const std::string path = gbk_to_utf8(gbk_file);
  const size_t slash = path.rfind('/');
  // "a.mp3" gives ".", "/a.mp3" gives "/" and "/m/a.mp3" gives "/m".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int remove_unfinished_outputs(const ToolCommand& command, pid_t pid) {
  if (pid <= 0) return 0;
  // The dash after the number keeps process 12 from matching the files of process 123.
  const std::string prefix = ".lumt-" + std::to_string(pid) + "-";
  // A set, so that a folder shared by several files is scanned once.
  std::set<std::string> folders;
  for (const std::string& file : command.files) folders.insert(native_folder_of(file));
  int removed = 0;
  for (const std::string& folder : folders) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) continue;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.compare(0, prefix.size(), prefix) == 0 && ends_with(name, ".part"))
        removed += ::unlink((folder + "/" + name).c_str()) == 0;
    }
    ::closedir(dir);
  }
  return removed;
}

}  // namespace lum
