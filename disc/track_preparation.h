#pragma once
// What admission learns of one music file before its turn comes: whether it
// goes onto the disc as it is, converted, or not at all. A job of the pool
// works it out with its own runner, ahead of the track's turn; the copy onto
// the disc then comes in list order.
#include <functional>
#include <string>

#include "core/i_tool_runner.h"
#include "core/outcome.h"
#include "disc/disc_options.h"
#include "disc/i_track_converter.h"
#include "disc/i_track_probe.h"

namespace lum {

// Done: `file` goes onto the disc. Failed: the track stays off, for the
// outcome's reason (GBK). Stopped: a stop came during it, nothing of it is kept.
struct PreparedTrack {
  Outcome outcome = Outcome::stopped();
  std::string file;        // to copy onto the disc, when done
  bool converted = false;  // `file` was made for the disc, and goes after the copy
};

struct TrackPreparation {
  const DiscOptions& options;
  ITrackProbe& probe;
  ITrackConverter& converter;
  // Shows a status text of this track.
  std::function<void(const std::string&)> say;
};

// One music file, as its job has it: `title` is its title untidied, worked
// out on the interface thread (the Chinese conversion is not made for
// threads); `auto_convert` the switch as it was when the job began;
// `number` names its conversion files, unique among the conversions alive
// at the same time.
struct TrackJob {
  const std::string& path;
  const std::string& title;
  bool auto_convert;
  int number;
};

// Probes the file with `runner` and converts it when it does not meet the
// disc's format and the switch is on; a stop of `runner` during it ends it.
PreparedTrack prepare_track(IToolRunner& runner, const TrackJob& job, const TrackPreparation& p);

}  // namespace lum
