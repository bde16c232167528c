/*
 * Lets a command stop early on an empty list, after telling the user to add music files.
 */
#include "musiclist/empty_list.h"

#include "core/encoding.h"

namespace lum {

bool list_has_music_or_say_so(const MusicList& list, IDialogs& dialogs) {
  if (list.row_count() > 0) return true;
  dialogs.message(G("没有音乐文件，请添加！"), G("提示"), MessageIcon::Information,
                  MessageButtons::Ok);
  return false;
}

}  // namespace lum
