#pragma once
// The music list: one row per music file with a check box and ten text
// columns (GBK). Commands read and write it; the main window shows it through
// a Qt model that listens to its changes.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace lum {

enum MusicColumn : int {
  kColNumber = 0,
  kColPath = 1,
  kColStatus = 2,
  kColSize = 3,
  kColFormat = 4,
  kColChannels = 5,
  kColDuration = 6,
  kColBits = 7,
  kColKbps = 8,
  kColKhz = 9,
};
inline constexpr int kMusicColumnCount = 10;

class MusicList {
 public:
  struct Listener {
    std::function<void()> reset;                  // rows added, removed or cleared
    std::function<void(int row, int col)> cell;   // one cell or check box (col -1)
  };

  int row_count() const { return static_cast<int>(rows_.size()); }
  const std::string& cell(int row, int col) const { return rows_[row].cells[col]; }
  void set_cell(int row, int col, const std::string& text);
  bool is_checked(int row) const { return rows_[row].checked; }
  void set_checked(int row, bool checked);

  // Appends rows with the given cells; returns the index of the first.
  int append_rows(std::vector<std::array<std::string, kMusicColumnCount>> rows);
  void clear();
  // The list's order is the disc's order, so the user arranges it: rows
  // are removed or moved with their checks and cells, and the number column
  // counts 1, 2, ... again. Rows out of range are ignored.
  void remove_rows(std::vector<int> rows);
  // Moves row `from` to position `to` (both within the list).
  void move_row(int from, int to);

  // The row the user selected, or -1.
  int current_row() const { return current_; }
  void set_current_row(int row) { current_ = row; }

  void set_listener(Listener l) { listener_ = std::move(l); }

 private:
  struct Row {
    bool checked = false;
    std::array<std::string, kMusicColumnCount> cells;
  };
  void renumber();

  std::vector<Row> rows_;
  int current_ = -1;
  Listener listener_;
};

}  // namespace lum
