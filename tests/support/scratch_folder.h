#pragma once
// A fresh folder under the system's temporary folder for tests that stand in
// for a home, a program folder or a registry store; removed with everything
// in it when the test ends. path() ends with "/".
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace lum::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumarest-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern + "/";
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    namespace sfs = std::filesystem;
    std::error_code ec;
    // Tests may leave folders without write permission behind.
    sfs::permissions(path_, sfs::perms::owner_all, sfs::perm_options::add, ec);
    for (auto it = sfs::recursive_directory_iterator(path_, ec);
         !ec && it != sfs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec))
        sfs::permissions(it->path(), sfs::perms::owner_all, sfs::perm_options::add, ec);
    sfs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // An ASCII path: the same text in GBK and UTF-8.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Waits up to `seconds` for a detached program to leave a file (UTF-8 path).
inline bool wait_for_file(const std::string& utf8_path, int seconds = 10) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!std::filesystem::exists(utf8_path)) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace lum::testing
