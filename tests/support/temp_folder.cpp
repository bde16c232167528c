/*
 * Creates a uniquely named folder and deletes it on destruction; files and folders are made under
 * paths converted to UTF-8, while callers get the GBK path back.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/encoding.h"

namespace lum::testing {

namespace sfs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (sfs::temp_directory_path() / "lumarest-XXXXXX").string();
  // On failure path_ stays empty, which makes ok() false and the destructor do nothing.
  if (::mkdtemp(pattern.data())) path_ = pattern + "/";
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  sfs::permissions(path_, sfs::perms::owner_all, sfs::perm_options::add, ec);
  // Each folder regains its permissions before the increment descends into it; symlinks are
  // skipped so that no target outside changes.
  for (auto it = sfs::recursive_directory_iterator(path_, ec);
       !ec && it != sfs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec))
      sfs::permissions(it->path(), sfs::perms::owner_all, sfs::perm_options::add, ec);
  sfs::remove_all(path_, ec);
}

std::string TempFolder::write(const std::string& relative, const std::string& bytes) const {
  std::string full = path() + relative;
  sfs::path p(gbk_to_utf8(full));
  std::error_code ec;
  sfs::create_directories(p.parent_path(), ec);
  std::ofstream(p, std::ios::binary) << bytes;
  return full;
}

std::string TempFolder::make_folder(const std::string& relative) const {
  std::string full = path() + relative;
  std::error_code ec;
  sfs::create_directories(sfs::path(gbk_to_utf8(full)), ec);
  return full;
}

}  // namespace lum::testing
