#pragma once
#include <string>

namespace lum {

// Copies a track onto the disc, replacing a file of the same name. False
// when the copy could not be made (a full disk, say).
class IFileCopier {
 public:
  virtual ~IFileCopier() = default;
  virtual bool copy(const std::string& from, const std::string& to) = 0;
};

}  // namespace lum
