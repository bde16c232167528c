#pragma once
// A track admitted to a disc, and the names a track goes by on the disc.
#include <string>

namespace lum {

struct DiscTrack {
  std::string source_path;  // the music file it came from (GBK)
  int number = 0;           // on the disc, from 1
  // Its name on the disc: the number, "." and the tidied title of the music
  // file ("01.Title"), as the track list, the menu and the pictures show it.
  std::string name;
  // The copy as the project names it: relative to the disc folder, without
  // its extension, exactly as long as the template's track-path placeholder
  // ("曲目/01.Title" and blanks). Relative, so that the name and its
  // distinctness never depend on how deep the disc folder lies.
  std::string project_path;
  // The copy's full path without its extension: disc folder + project_path.
  std::string disc_path;
};

// The track number on the disc: two digits, three from 100 on ("01", "100").
std::string track_number_text(int number);
// What the disc calls track `number`: its number, ".", and the tidied title
// of the music file ("01.Title").
std::string disc_track_name(int number, const std::string& source_path);

}  // namespace lum
