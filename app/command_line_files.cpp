#include "app/command_line_files.h"

#include <filesystem>

#include "core/encoding.h"

namespace lum {

std::vector<std::string> command_line_files(int argc, const char* const* argv,
                                            const std::string& cwd) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string path = argv[i];
    if (path.empty()) continue;
    // "../music/a.wav" from ~/ is listed as ~/../music/a.wav otherwise.
    if (path.front() != '/')
      path = std::filesystem::path(cwd + "/" + path).lexically_normal().string();
    // The bytes as they are on disk: a name that is not UTF-8 is kept.
    files.push_back(utf8_to_gbk(path));
  }
  return files;
}

}  // namespace lum
