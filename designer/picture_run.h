#pragma once
// One run of pictures from the design, for 批量做图 and for making a disc:
// the cover from the design canvas without the track label, then for every
// track its caption and, by picture mode, its background, captured from the
// mode's canvas. Each capture becomes a JPEG and its BMP is deleted.
#include <functional>
#include <string>
#include <vector>

#include "designer/picture_mode.h"
#include "designer/picture_stage.h"

namespace lum {

struct PictureJob {
  std::string caption;      // the track label's caption (tracks only)
  std::string source_path;  // the music file, to find its own picture (tracks only)
  std::string capture;      // the BMP the canvas is captured into
  std::string jpeg;         // the JPEG made from it
};

struct PictureRun {
  PictureMode mode = PictureMode::NoBackground;
  PictureJob cover;
  int cover_quality = 0;
  std::vector<PictureJob> tracks;
  int track_quality = 0;
  // After each JPEG is written, the cover first (may be empty).
  std::function<void(const PictureJob&)> made;
};

// The canvas a track picture is taken from in `mode`.
CanvasKind track_picture_canvas(PictureMode mode);

// Makes the run's pictures; the window is kept on top meanwhile and shows
// the design canvas afterwards.
void run_pictures(IPictureStage& stage, const PictureRun& run);

}  // namespace lum
