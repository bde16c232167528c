#pragma once
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace lum::testing {

// The SurCode stand-ins are found by their window title, and a new encoding
// ends any copy already running. Two test programs driving them on one X
// display at once (ctest runs programs in parallel) would close or click each
// other's encoders, so every test that starts them holds this lock, one per
// display, across processes. Released when the object goes.
class DesktopLock {
 public:
  DesktopLock() {
    std::string name = "/tmp/lumarest-test-desktop";
    const char* display = std::getenv("DISPLAY");
    for (const char* p = display ? display : ""; *p; ++p)
      name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    // Close-on-exec, so the stand-ins started under the lock do not keep it.
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~DesktopLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  DesktopLock(const DesktopLock&) = delete;
  DesktopLock& operator=(const DesktopLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace lum::testing
