#pragma once
#include "core/i_dialogs.h"
#include "musiclist/music_list.h"

namespace lum {

// The commands that need music files say so when the list is empty. True
// when the list has rows.
bool list_has_music_or_say_so(const MusicList& list, IDialogs& dialogs);

}  // namespace lum
