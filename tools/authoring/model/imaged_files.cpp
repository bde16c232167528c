#include "imaged_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "core/encoding.h"

namespace lumauth {

namespace {

std::string real_path(const std::string& native) {
  char resolved[PATH_MAX];
  return ::realpath(native.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool has_parent_step(const std::string& relative) {
  return relative == ".." || relative.compare(0, 3, "../") == 0 ||
         relative.find("/../") != std::string::npos ||
         (relative.size() >= 3 && relative.compare(relative.size() - 3, 3, "/..") == 0);
}

// Opens without waiting (a FIFO in its place would hold the run up) and
// reads the first byte.
bool readable(const std::string& native) {
  const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  char byte;
  const bool ok = ::read(fd, &byte, 1) == 1;
  ::close(fd);
  return ok;
}

}  // namespace

std::string imaged_file_problem(const std::string& path, const std::string& folder) {
  const std::string native = lum::gbk_to_utf8(path);
  struct stat st {};
  if (path.empty() || ::lstat(native.c_str(), &st) != 0) return "找不到";
  // The file must be the folder's own: named below it, and the same file
  // once every link on the way is followed.
  const std::string relative =
      path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : std::string();
  std::string real_folder = real_path(lum::gbk_to_utf8(folder));
  if (real_folder == "/") real_folder.clear();
  if (relative.empty() || has_parent_step(relative) || (real_folder.empty() && folder != "/"))
    return "不在光盘文件夹里";
  if (S_ISLNK(st.st_mode)) return "是符号链接，镜像里只会是一个空的链接";
  if (real_path(native) != real_folder + "/" + lum::gbk_to_utf8(relative))
    return "经符号链接指向光盘文件夹以外";
  if (!S_ISREG(st.st_mode)) return "不是普通文件";
  if (st.st_size == 0) return "是空文件";
  if (!readable(native)) return "无法读取";
  return {};
}

}  // namespace lumauth
