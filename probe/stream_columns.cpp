/*
 * Fills a row's stream columns from the probe's fields.
 */
#include "probe/stream_columns.h"

namespace lum {

void write_stream_columns(MusicList& list, int row, const StreamInfo& info) {
  int col = kColFormat;
  for (const std::string* field : info.fields()) {
    if (!field->empty()) list.set_cell(row, col, *field);
    // Counts empty fields too, which keeps later ones in their own columns.
    ++col;
  }
}

}  // namespace lum
