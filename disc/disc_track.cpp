/*
 * Builds a track's disc name from its zero-padded number and tidied title: number 7 gives "07."
 * before the title.
 */
#include "disc/disc_track.h"

#include <cstdio>

#include "core/track_title.h"

namespace lum {

std::string track_number_text(int number) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", number);
  return buf;
}

std::string disc_track_name(int number, const std::string& source_path) {
  return track_number_text(number) + "." + track_title_from_path(source_path, true);
}

}  // namespace lum
