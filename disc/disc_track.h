#pragma once
// A track admitted to a disc, and the names a track goes by on the disc.
#include <string>

namespace lum {

struct DiscTrack {
  std::string source_path;  // the music file it came from (GBK)
  // The copy in the disc folder without its extension, exactly as long as
  // the template's track-path placeholder.
  std::string disc_path;
};

// The track number on the disc: two digits, three from 100 on ("01", "100").
std::string track_number_text(int number);
// What the disc calls track `number`: its number, ".", and the tidied title
// of the music file ("01.Title").
std::string disc_track_name(int number, const std::string& source_path);

}  // namespace lum
