#pragma once
// A fresh folder under the system's temporary folder for tests that stand in
// for a home, a program folder, a registry store or a music folder; removed
// with everything in it when the test ends, even where a test took the
// permissions away. Paths are GBK texts (ASCII here); path() ends with "/".
#include <string>

namespace lum::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

  // Writes `bytes` to path() + relative, creating the folders on the way;
  // returns the full path.
  std::string write(const std::string& relative, const std::string& bytes) const;
  // Creates path() + relative with the folders above it; returns the full path.
  std::string make_folder(const std::string& relative) const;

 private:
  std::string path_;
};

}  // namespace lum::testing
