#include "musiclist/music_list.h"

namespace lum {

void MusicList::set_cell(int row, int col, const std::string& text) {
  rows_[row].cells[col] = text;
  if (listener_.cell) listener_.cell(row, col);
}

void MusicList::set_checked(int row, bool checked) {
  rows_[row].checked = checked;
  if (listener_.cell) listener_.cell(row, -1);
}

int MusicList::append_rows(std::vector<std::array<std::string, kMusicColumnCount>> rows) {
  int first = row_count();
  rows_.reserve(rows_.size() + rows.size());
  for (auto& cells : rows) rows_.push_back(Row{false, std::move(cells)});
  if (listener_.reset) listener_.reset();
  return first;
}

void MusicList::clear() {
  rows_.clear();
  current_ = -1;
  if (listener_.reset) listener_.reset();
}

}  // namespace lum
