#pragma once
#include <string>
#include <vector>

namespace lumt {

// The caller judges a tool by whether its output file exists and is not
// empty, so every file a failed run started is removed again.
class OutputGuard {
 public:
  OutputGuard() = default;
  OutputGuard(const OutputGuard&) = delete;
  OutputGuard& operator=(const OutputGuard&) = delete;
  ~OutputGuard();

  // Records a file about to be written.
  void track(const std::string& path);
  // The run succeeded: keep everything.
  void commit() { committed_ = true; }

 private:
  std::vector<std::string> paths_;
  bool committed_ = false;
};

// Fails unless the folder that will hold `path` exists and is writable.
void require_writable_folder(const std::string& path);

}  // namespace lumt
