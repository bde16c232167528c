#include "common/output_guard.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "common/tool_failure.h"

namespace lumt {

OutputGuard::~OutputGuard() {
  if (committed_) return;
  for (const auto& p : paths_) std::remove(p.c_str());
}

void OutputGuard::track(const std::string& path) { paths_.push_back(path); }

void require_writable_folder(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) fail("output folder does not exist: " + folder.string());
  if (access(folder.c_str(), W_OK) != 0) fail("output folder is not writable: " + folder.string());
}

}  // namespace lumt
