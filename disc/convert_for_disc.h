#pragma once
// Converting a music file into the track format a disc needs.
#include <string>

#include "convert/i_surcode_encoder.h"
#include "core/i_tool_runner.h"
#include "core/work_paths.h"
#include "disc/i_track_converter.h"

namespace lum {

// Converts the source for a disc to its target (DTS(DVD), AC3, WAV(DVD) or
// MLP, the kind's track target) under the output folder as "00" + extension in
// the target's folder ("01", "02", ... for the numbers after 0, each with
// its own temporary WAV):
// a DTSWAV source is first decoded to the temporary WAV, and a stereo disc
// made from three channels or more gets the stereo downmix (for MLP a
// downmixed WAV that SurCode MLP then encodes). Returns the converted file,
// or the empty text when no non-empty file came out (or the target is not
// one a disc takes).
//
// A music file that itself lies where this conversion writes is never
// deleted or written over: the conversion is then not made.
std::string convert_track_for_disc(IToolRunner& runner, ISurCodeEncoder& surcode,
                                   const WorkPaths& paths, const DiscConversion& conversion);

}  // namespace lum
