#pragma once
// The pictures of a disc, captured from the designer's canvases: the cover
// and one picture per track, as JPEG files in the disc folder's 图片 folder
// and, for DVD-lab discs, in DVD-lab PRO's Backgrounds folder.
#include <string>
#include <vector>

#include "disc/backgrounds_record.h"
#include "disc/disc_options.h"
#include "disc/disc_track.h"
#include "disc/i_disc_window.h"

namespace lum {

struct DiscPictures {
  IDiscWindow& window;
  std::string output_root;   // the captures go to its 背景 folder
  std::string disc_folder;   // ends with "/"
  DiscOptions options;
  std::string backgrounds;   // DVD-lab PRO's Backgrounds folder, or empty: no copies
  BackgroundsRecord& record;

  // Makes the pictures; returns the cover picture as the project names it
  // (relative to the disc folder, without ".jpg"; for DVD-Audio fitted to
  // the project's cover placeholder).
  std::string make(const std::vector<DiscTrack>& tracks);
};

// The cover picture relative to the disc folder, without ".jpg": "图片/封面",
// for DVD-Audio fitted to the project's cover placeholder.
std::string cover_picture_name(DiscKind kind);
// A DVD-Audio track's picture as the project names it: the track copy's
// name with its blanks, in 图片 instead of 曲目, without ".jpg".
std::string wld_track_picture_name(const DiscTrack& track);
// Where the pictures of a disc go, without ".jpg".
std::string cover_picture_path(DiscKind kind, const std::string& disc_folder);
std::string track_picture_path(DiscKind kind, const std::string& disc_folder,
                               const DiscTrack& track);

}  // namespace lum
