#pragma once
// The list's checked rows, as a batch command goes through them.
#include "core/row_run.h"
#include "musiclist/music_list.h"

namespace lum {

inline RowRun::Rows checked_rows(const MusicList& list) {
  return {[&list] { return list.row_count(); }, [&list](int row) { return list.is_checked(row); }};
}

}  // namespace lum
