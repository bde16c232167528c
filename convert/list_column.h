#pragma once
#include "musiclist/music_list.h"

namespace lum {

// Empties one column of every row (the status column before a run).
void clear_list_column(MusicList& list, int column);

}  // namespace lum
