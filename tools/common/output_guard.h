#pragma once
#include <string>
#include <vector>

namespace lumt {

// The caller judges a tool by whether its output file exists and is not
// empty, so nothing appears under an output's name before the whole output
// is written: each file is written beside its name (an unnamed file where the
// file system has them, else a hidden temporary one) and moved into place by
// commit(). A tool that fails, or is killed, leaves nothing under the name.
class OutputGuard {
 public:
  OutputGuard() = default;
  OutputGuard(const OutputGuard&) = delete;
  OutputGuard& operator=(const OutputGuard&) = delete;
  ~OutputGuard();

  // Where to write the file that is to become `final_path`.
  std::string stage(const std::string& final_path);
  // The run succeeded: moves every staged file to its name, replacing what
  // was there. Fails (ToolFailure) when one cannot be moved.
  void commit();

 private:
  struct Staged {
    std::string final_path;
    std::string write_path;
    int unnamed_fd = -1;  // an unnamed file, linked in by commit()
  };
  std::vector<Staged> staged_;
  bool committed_ = false;
};

// Fails unless the folder that will hold `path` exists and is writable.
void require_writable_folder(const std::string& path);

}  // namespace lumt
