#pragma once
// The music files of the list. One may lie in the target folder under the
// name of another track's output, temporary or intermediate file: a tool
// never writes onto it, and it is never deleted. Rows' jobs ask from their
// worker threads while the interface thread adds rows edited during a run.
#include <mutex>
#include <set>
#include <string>

#include "core/file_ops.h"

namespace lum {

class MusicSources {
 public:
  void add(const std::string& path) {
    std::lock_guard lock(mutex_);
    paths_.insert(path);
  }
  bool is_source(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return paths_.count(path) > 0;
  }
  void remove_unless_source(const std::string& path) const {
    if (!is_source(path)) fs::remove_file(path);
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;
};

}  // namespace lum
