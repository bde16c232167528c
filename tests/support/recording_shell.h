#pragma once
#include <string>
#include <vector>

#include "core/i_shell.h"

namespace lum::testing {

// Records what would have been opened instead of opening it.
class RecordingShell : public IShell {
 public:
  std::vector<std::string> opened;
  void open(const std::string& target) override { opened.push_back(target); }
};

}  // namespace lum::testing
