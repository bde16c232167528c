#pragma once
// Making pictures from the design: the cover and one picture per track, as
// JPEG files. The batch command of the designer uses these steps with its own
// names and qualities; the disc maker uses them with its own.
#include <string>
#include <vector>

#include "core/i_dialogs.h"
#include "core/i_shell.h"
#include "designer/designer_model.h"
#include "designer/i_designer_host.h"
#include "designer/picture_mode.h"
#include "designer/picture_quality.h"

namespace lum {

// Quality of the cover and of the track pictures the batch command writes.

// The canvas a track picture is taken from in `mode`.
CanvasKind track_picture_canvas(PictureMode mode);

// Captures canvas `k` into `bmp_path`, converts it into `jpeg_path` at
// `quality` and deletes the BMP. True when the JPEG was written.
bool capture_jpeg(const DesignerModel& m, CanvasKind k, const std::string& bmp_path,
                  const std::string& jpeg_path, int quality);

// The cover: the design canvas with the album label and without the track
// label (shown again afterwards). True when the JPEG was written.
bool make_cover_picture(DesignerModel& m, IDesignerHost& host, const std::string& bmp_path,
                        const std::string& jpeg_path, int quality);

// Sets the track label's caption to `title` and, by mode, the background:
// mode 2 a random pool picture, modes 3 and 4 the track's own picture on the
// design or picture canvas; a missing picture (or an empty pool) leaves the
// canvas's picture as it was.
void prepare_track_picture(DesignerModel& m, PictureMode mode, const std::string& track_path,
                           const std::string& title, const std::vector<std::string>& pool);

// Before and after a run of track pictures: the handles hidden, the canvas
// for `mode` shown (the design canvas for the cover first, see the steps of
// render_track_pictures); afterwards the design canvas shown again.
void begin_picture_run(DesignerModel& m, IDesignerHost& host);
void show_canvas_for(DesignerModel& m, IDesignerHost& host, PictureMode mode);
void end_picture_run(DesignerModel& m, IDesignerHost& host);

// "批量做图": 封面.jpg (quality 100) and title + ".jpg" (quality 96) per track
// into output_root + "背景/", then offers to open that folder.
void render_track_pictures(DesignerModel& m, PictureMode mode,
                           const std::vector<std::string>& track_paths,
                           const std::vector<std::string>& pool, const std::string& output_root,
                           IDialogs& dialogs, IShell& shell, IDesignerHost& host);

}  // namespace lum
