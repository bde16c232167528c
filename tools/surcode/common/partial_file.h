#pragma once
// An output written beside its final name and renamed into place only when
// complete, so that the final name never holds half a file.
#include <cstdio>
#include <string>

namespace lumt::surcode {

class PartialFile {
 public:
  // Fails (ToolFailure) when the file cannot be created.
  explicit PartialFile(const std::string& final_path);
  ~PartialFile();  // removes the partial file unless committed
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  std::FILE* file() const { return f_; }
  void write(const void* data, size_t bytes);
  // Closes the file and moves it to the final name.
  void commit();
  static std::string partial_name(const std::string& final_path) { return final_path + ".part"; }

 private:
  std::string final_, partial_;
  std::FILE* f_ = nullptr;
  bool committed_ = false;
};

}  // namespace lumt::surcode
