#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the test ends. Paths are GBK texts; path() ends with "/".
#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "core/encoding.h"

namespace lum::testing {

class TempFolder {
 public:
  TempFolder() : dir_(QDir::tempPath() + "/lumarest-XXXXXX") {}
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool ok() const { return dir_.isValid(); }
  std::string path() const { return from_qstring(dir_.path()) + "/"; }

  // Writes `bytes` to path() + relative, creating the folders on the way;
  // returns the full path.
  std::string write(const std::string& relative, const std::string& bytes) const;
  // Creates path() + relative with the folders above it; returns the full path.
  std::string make_folder(const std::string& relative) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace lum::testing
