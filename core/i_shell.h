#pragma once
#include <string>

namespace lum {

// The shell's "open" for a file, folder, program or web address (GBK).
// Never waits for what it starts.
class IShell {
 public:
  virtual ~IShell() = default;
  virtual void open(const std::string& target) = 0;
};

}  // namespace lum
