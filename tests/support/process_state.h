#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace lum::testing {

// True when process `pid` is gone or a zombie no one has reaped yet.
inline bool process_ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'Z';
}

// How many children of this process named `name` are running now.
inline int running_children(const std::string& name) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= line.size()) continue;
    const char state = line[close + 2];
    const long parent = std::strtol(line.c_str() + close + 4, nullptr, 10);
    if (parent == ::getpid() && state != 'Z' && line.substr(open + 1, close - open - 1) == name) ++count;
  }
  return count;
}

// Calls `act` (to press 停止, say) once `count` children named `name` run at
// the same time; looks every few milliseconds while the event loop runs.
class WhenChildrenRun {
 public:
  WhenChildrenRun(const std::string& name, int count, std::function<void()> act) {
    QObject::connect(&timer_, &QTimer::timeout, [this, name, count, act = std::move(act)] {
      if (running_children(name) < count) return;
      timer_.stop();
      act();
    });
    timer_.start(5);
  }
  // False until it has acted.
  bool acted() const { return !timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace lum::testing
