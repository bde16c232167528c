#pragma once
// Tranzcode's second opinion on files that eac3to reads as CD-quality stereo
// WAV but that may hold a DTS stream (DTSWAV).
#include <string_view>

#include "probe/stream_info.h"

namespace lum {

// True when eac3to's report fits a DTS stream stored in a WAV file: two
// channels, 1411 kbps, 44.1 kHz, and an extension found inside "[wav][dts]".
bool is_dtswav_candidate(std::string_view path, const StreamInfo& info);

// Takes `format` from a "filetype:" line and `channels` from the bracket of a
// "channels:" line (later lines win); the other fields stay as eac3to gave
// them. True when the file then has more than two channels.
bool apply_tranzcode_report(std::string_view report, StreamInfo& info);

}  // namespace lum
