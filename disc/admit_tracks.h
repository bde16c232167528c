#pragma once
// Admission, the first phase of making a disc: each music file is checked
// against the disc's track format, converted when it does not meet it (while
// the auto-convert switch is on), and copied into the disc folder under a
// name as long as the template's track-path placeholder.
#include <functional>
#include <string>
#include <vector>

#include "core/i_dialogs.h"
#include "core/i_work_panel.h"
#include "disc/disc_options.h"
#include "disc/disc_track.h"
#include "disc/i_file_copier.h"
#include "disc/i_track_converter.h"
#include "disc/i_track_probe.h"

namespace lum {

struct AdmissionContext {
  IWorkPanel& panel;  // the disc window's information frame: status texts
  IDialogs& dialogs;
  ITrackProbe& probe;
  ITrackConverter& converter;
  IFileCopier& copier;
  // The probes and conversions run in a pool of jobs made from it, ahead of
  // the tracks' turns; its stops (停止, closing the window) end them all and
  // admission with them.
  IToolRunner& runner;
  // The auto-convert switch as the window shows it now; read for each track
  // as its job begins.
  std::function<bool()> auto_convert;
};

// A music file that did not go onto the disc, and why (GBK).
struct LeftOutTrack {
  std::string source_path;
  std::string reason;
};

struct Admission {
  std::vector<DiscTrack> tracks;
  std::vector<LeftOutTrack> left_out;  // in list order; not set by a stop
  int64_t total_bytes = 0;             // of the copies
};

// Admits the files of `paths` in order into `disc_folder` (ends with "/"),
// at most `capacity` tracks (the templates' limit) and until the copies
// reach the disc's capacity. A copy that fails on a full or unwritable disk
// tells the user so and ends admission; the tracks admitted before it stay.
// A source that vanished since it was probed is left out. Tracks are
// numbered 1, 2, ... in order of admission. A stop ends admission after the
// step that runs; the track in hand is then left out, its conversion deleted.
// Later tracks are probed and converted ahead, side by side, but copied in
// list order; at an end, the conversions still running are stopped and
// every conversion not copied is deleted.
Admission admit_disc_tracks(const std::vector<std::string>& paths, const DiscOptions& options,
                            const std::string& disc_folder, int capacity, AdmissionContext& ctx);

// The track-path placeholder of track `number` for the kind.
std::string track_path_placeholder(DiscKind kind, int number);
// Track `number` of a disc in `disc_folder`, made from `source_path`: its
// copy's name fitted to the kind's placeholder.
DiscTrack disc_track_for(DiscKind kind, int number, const std::string& source_path,
                         const std::string& disc_folder);

}  // namespace lum
