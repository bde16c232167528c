#include "common/output_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "common/tool_failure.h"

namespace lumt {
namespace {

std::string folder_of(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

std::string fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

mode_t file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A hidden name beside `final_path` that nothing else uses. It carries our
// process number, by which the program that ran us removes it should we be
// killed before we could (core/unfinished_outputs.h).
std::string reserve_temporary(const std::string& final_path) {
  std::string name = folder_of(final_path) + "/.lumt-" + std::to_string(::getpid()) + "-XXXXXX.part";
  int fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
  if (fd < 0) fail("cannot write output: " + final_path);
  ::fchmod(fd, file_mode());
  ::close(fd);
  return name;
}

}  // namespace

OutputGuard::~OutputGuard() {
  for (const auto& s : staged_) {
    if (s.unnamed_fd >= 0) ::close(s.unnamed_fd);  // an unnamed file vanishes with it
    else if (!committed_) std::remove(s.write_path.c_str());
  }
}

std::string OutputGuard::stage(const std::string& final_path) {
  Staged s{final_path, "", -1};
  // The writers open files by name: the unnamed file is reached through
  // /proc, and only where that works.
  int fd = ::open(folder_of(final_path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, file_mode());
  if (fd >= 0 && ::access(fd_path(fd).c_str(), W_OK) == 0) {
    s.unnamed_fd = fd;
    s.write_path = fd_path(fd);
  } else {
    if (fd >= 0) ::close(fd);
    s.write_path = reserve_temporary(final_path);
  }
  staged_.push_back(s);
  return s.write_path;
}

void OutputGuard::commit() {
  for (auto& s : staged_) {
    std::string from = s.write_path;
    if (s.unnamed_fd >= 0) {
      // A link cannot replace a file: link to a free name first when the
      // output's name is taken, then rename over it.
      if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, s.final_path.c_str(), AT_SYMLINK_FOLLOW) == 0) continue;
      if (errno != EEXIST) fail("cannot write output: " + s.final_path);
      std::string temp = reserve_temporary(s.final_path);
      ::unlink(temp.c_str());
      if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0)
        fail("cannot write output: " + s.final_path);
      from = temp;
    }
    if (std::rename(from.c_str(), s.final_path.c_str()) != 0) {
      std::remove(from.c_str());
      fail("cannot write output: " + s.final_path);
    }
  }
  committed_ = true;
}

void require_writable_folder(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) fail("output folder does not exist: " + folder.string());
  if (access(folder.c_str(), W_OK) != 0) fail("output folder is not writable: " + folder.string());
}

}  // namespace lumt
