#pragma once
#include <string>

namespace lum {

// The shell's "open" for a file, folder, program or web address (GBK).
// Never waits for what it starts. False when nothing could be started to
// open it (no associated program and no desktop opener).
class IShell {
 public:
  virtual ~IShell() = default;
  virtual bool open(const std::string& target) = 0;
};

}  // namespace lum
