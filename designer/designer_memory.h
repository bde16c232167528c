#pragma once
// What the picture designer remembers from one opening of the disc window to
// the next: the pool of track pictures and whether the handles have been
// placed since the last press on a label. The application owns it.
#include <string>
#include <vector>

namespace lum {

struct DesignerMemory {
  std::vector<std::string> picture_pool;
  bool handles_placed = false;
};

}  // namespace lum
