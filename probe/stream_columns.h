#pragma once
#include "musiclist/music_list.h"
#include "probe/stream_info.h"

namespace lum {

// Writes the probe's fields into columns 4 to 9 of the row. An empty field
// leaves its column alone, so the extension written when the file was added
// stays in the format column when the probe learnt nothing.
void write_stream_columns(MusicList& list, int row, const StreamInfo& info);

}  // namespace lum
