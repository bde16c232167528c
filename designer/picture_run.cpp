/*
 * Drives a stage through the cover and then the tracks, one picture at a time. For each picture
 * the stage is set up and processes its events before the capture, so that the window can keep up
 * with the run. Settings carry over from one track to the next, so a background stays until
 * another replaces it.
 */
#include "designer/picture_run.h"

#include "core/file_ops.h"
#include "designer/canvas_render.h"

namespace lum {

namespace {

void make(IPictureStage& stage, CanvasKind canvas, const PictureJob& job, int quality,
          const PictureRun& run) {
  stage.capture_canvas(canvas, job.capture);
  const bool written = bmp_to_jpeg(job.capture, job.jpeg, quality);
  // The BMP goes whether or not the conversion succeeded; run.made hears only of JPEGs that were
  // written.
  fs::remove_file(job.capture);
  if (written && run.made) run.made(job);
}

// By mode: a random pool picture, or the track's own; without one the
// canvas keeps the picture it shows.
void change_background(IPictureStage& stage, PictureMode mode, CanvasKind canvas,
                       const PictureJob& job) {
  // Stays empty for NoBackground and SingleBackground, which leave the canvas untouched.
  std::string picture;
  if (mode == PictureMode::RandomBackground) picture = stage.random_picture();
  if (mode == PictureMode::TrackBackground || mode == PictureMode::TrackPicture)
    picture = stage.track_picture(job.source_path);
  if (!picture.empty()) stage.set_canvas_picture(canvas, picture);
}

}  // namespace

CanvasKind track_picture_canvas(PictureMode mode) {
  return mode == PictureMode::TrackPicture ? CanvasKind::Picture : CanvasKind::Design;
}

void run_pictures(IPictureStage& stage, const PictureRun& run) {
  stage.set_always_on_top(true);
  stage.hide_handles();
  stage.show_canvas(CanvasKind::Design);
  stage.process_events();

  // The cover: album title, logo and background, without a track title.
  stage.set_track_label_visible(false);
  stage.process_events();
  make(stage, CanvasKind::Design, run.cover, run.cover_quality, run);
  // Put back before the tracks, because their captions appear in this label on the design canvas.
  stage.set_track_label_visible(true);

  const CanvasKind canvas = track_picture_canvas(run.mode);
  stage.show_canvas(canvas);
  stage.process_events();
  for (const PictureJob& job : run.tracks) {
    stage.set_track_caption(job.caption);
    change_background(stage, run.mode, canvas, job);
    stage.process_events();
    make(stage, canvas, job, run.track_quality, run);
  }

  stage.set_always_on_top(false);
  // Needed after TrackPicture mode, which leaves the picture canvas showing.
  stage.show_canvas(CanvasKind::Design);
  stage.process_events();
}

}  // namespace lum
