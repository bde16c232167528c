#pragma once
// Work paths whose drive folder, and so the tools folder below it, lies in a
// temporary folder from the start: for fixtures whose tool probe takes the
// tools folder when it is made.
#include "core/work_paths.h"
#include "support/temp_folder.h"

namespace lum::testing {

inline WorkPaths drive_in(TempFolder& tmp) {
  WorkPaths w;
  w.drive_root = tmp.make_folder("drive/");
  return w;
}

}  // namespace lum::testing
