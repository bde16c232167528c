/*
 * Writes an empty string into one column, row by row.
 */
#include "convert/list_column.h"

namespace lum {

void clear_list_column(MusicList& list, int column) {
  for (int row = 0; row < list.row_count(); ++row) list.set_cell(row, column, "");
}

}  // namespace lum
