#pragma once
// Reading eac3to's stream report. Pure text work, so it is tested on saved
// reports without running the tool.
#include <string_view>

#include "probe/stream_info.h"

namespace lum {

// The stream fields of the report eac3to printed for the file at `path`.
// Pieces are separated by commas (a piece may span lines); the first names
// the format, the others are recognised by their keywords and a later piece
// overwrites an earlier one. Monkey's Audio files always read as stereo.
StreamInfo parse_eac3to_report(std::string_view report, std::string_view path);

}  // namespace lum
