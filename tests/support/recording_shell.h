#pragma once
#include <string>
#include <vector>

#include "core/i_shell.h"

namespace lum::testing {

// Records what would have been opened instead of opening it.
class RecordingShell : public IShell {
 public:
  std::vector<std::string> opened;
  bool can_open = true;  // false: as on a desktop with no opener installed
  bool open(const std::string& target) override {
    opened.push_back(target);
    return can_open;
  }
};

}  // namespace lum::testing
