#pragma once
// Permission tests mean nothing to root, and CI runs as root. This runs a
// check in a child process that has given root up (user and group nobody),
// so such tests run for real everywhere. The folders the check uses must be
// reachable by other users.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace lum::testing {

inline bool run_unprivileged(const std::function<bool()>& check) {
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace lum::testing
