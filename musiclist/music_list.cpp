/*
 * Holds the rows and tells the listener after each change. A change to one cell or check box
 * reports its position, while adding, removing, moving and clearing report a reset. set_cell and
 * set_checked index without a range check, so their callers must pass valid rows.
 */
#include "musiclist/music_list.h"

#include <algorithm>

#include "core/gbk_text.h"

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

void MusicList::remove_rows(std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  bool removed = false;
  // Going from the highest index down keeps the remaining indexes valid. A repeated index would
  // take the following row too, hence the unique above.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (*it < 0 || *it >= row_count()) continue;
    rows_.erase(rows_.begin() + *it);
    removed = true;
  }
  if (!removed) return;
  current_ = -1;
  renumber();
  if (listener_.reset) listener_.reset();
}

void MusicList::move_row(int from, int to) {
  if (from < 0 || to < 0 || from >= row_count() || to >= row_count() || from == to) return;
  Row row = std::move(rows_[from]);
  rows_.erase(rows_.begin() + from);
  // The target counts after the erase: moving 0 to 2 in A B C gives B C A.
  rows_.insert(rows_.begin() + to, std::move(row));
  current_ = to;
  renumber();
  if (listener_.reset) listener_.reset();
}

void MusicList::renumber() {
  for (size_t i = 0; i < rows_.size(); ++i)
    rows_[i].cells[kColNumber] = text::number_text(static_cast<long long>(i) + 1);
}

void MusicList::clear() {
  rows_.clear();
  current_ = -1;
  if (listener_.reset) listener_.reset();
}

}  // namespace lum
