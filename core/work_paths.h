#pragma once
// Where the program works: the drive root (the user's home plays its part),
// the output folder the user chose, and the console tools' folder below the
// root. Set at start-up and when the user picks another output folder.
#include <string>

namespace lum {

struct WorkPaths {
  std::string drive_root;   // ends with the separator
  std::string output_root;  // ends with the separator once the work folders are set

  // Where the console tools lie.
  std::string tools_folder() const { return drive_root + "Encoder/"; }
};

}  // namespace lum
