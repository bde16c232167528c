/*
 * Fills the music list and acts on its rows. The file dialog, the folder walk and a drop each
 * yield a vector of paths that ends up in add_music_files, which turns paths into rows, checks
 * them and refits the path column. One pattern string serves as dialog filter, as work list of the
 * walk and as drop test, so a change to it reaches all three.
 */
#include "musiclist/music_commands.h"

#include <algorithm>
#include <utility>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/paths.h"

namespace lum {

const char* const kMusicFilePatterns =
    "*.wav;*.dts;*.ac3;*.e-ac3;*.mp1;*.mp2;*.flac;*.mlp;*.pcm;*.dtshd;*.evo;*.vob;*.ts;*.m2ts;"
    "*.mkv;*.aac;*.ape";

std::string music_file_filter() { return G("音乐文件") + "|" + kMusicFilePatterns; }

std::string size_text(int64_t bytes) {
  if (bytes < 0) bytes = 0;  // a file gone since it was chosen
  // 5,000,000 bytes divide to 4.768..., which rounds to 4.77.
  return text::number_text(text::round_to(static_cast<double>(bytes) / 1048576.0, 2));
}

void add_music_files(MusicList& list, IMusicListView& view, const std::vector<std::string>& paths) {
  if (view.intro_visible()) {
    view.hide_intro();
    view.process_events();
  }
  // Read after process_events, so rows changed by an event handled there are counted. With 3 rows
  // present, the first new one gets number 4.
  int n = list.row_count();
  std::vector<std::array<std::string, kMusicColumnCount>> rows;
  rows.reserve(paths.size());
  for (const auto& path : paths) {
    ++n;
    std::array<std::string, kMusicColumnCount> cells;
    cells[kColNumber] = text::number_text(n);
    cells[kColPath] = path;
    cells[kColSize] = size_text(fs::size_of(path));
    cells[kColFormat] = extension_of(path);
    rows.push_back(std::move(cells));
  }
  if (!rows.empty()) list.append_rows(std::move(rows));
  // This covers the whole list, so older rows that the user had unchecked are checked again.
  list_selection_command(list, SelectionMode::CheckAll);
  view.fit_path_column();
}

WalkPump pump_of(IMusicListView* view) {
  if (!view) return {};
  // The pump keeps the bare pointer, so the view must outlive it.
  return [view](bool busy) {
    view->set_busy_cursor(busy);
    if (busy) view->process_events();
  };
}

std::vector<std::string> music_files_under(const std::string& folder, IMusicListView* view) {
  std::vector<std::string> all;
  // Each pattern costs one walk of the whole tree, and a file matching two patterns would be
  // listed twice.
  for (const auto& pattern : text::split(kMusicFilePatterns, ";")) {
    std::vector<std::string> found;
    // find_files changes its folder argument, so it gets a copy.
    std::string start = folder;
    find_files(start, pattern, found, true, pump_of(view));
    all.insert(all.end(), std::make_move_iterator(found.begin()),
               std::make_move_iterator(found.end()));
  }
  return all;
}

std::vector<std::string> accepted_drops(const std::vector<std::string>& paths) {
  // A plain substring test, so "x.m2" or a folder named "a.dt" pass too.
  std::vector<std::string> kept;
  for (const auto& path : paths)
    if (text::contains(kMusicFilePatterns, "." + extension_of(path))) kept.push_back(path);
  return kept;
}

void add_files_command(MusicList& list, IMusicListView& view, IDialogs& dialogs,
                       const std::string& start_folder) {
  // An empty choice is passed on too and still hides the intro; drop_command returns early
  // instead.
  auto chosen = dialogs.open_files(G("添加音乐文件："), music_file_filter(), start_folder, true);
  add_music_files(list, view, chosen);
}

void add_folder_command(MusicList& list, IMusicListView& view, IDialogs& dialogs) {
  std::string folder = dialogs.choose_folder(G("添加音乐目录"));
  if (folder.empty()) return;
  add_music_files(list, view, music_files_under(folder, &view));
}

void drop_command(MusicList& list, IMusicListView& view, const std::vector<std::string>& paths) {
  auto kept = accepted_drops(paths);
  if (!kept.empty()) add_music_files(list, view, kept);
}

void list_selection_command(MusicList& list, SelectionMode mode) {
  switch (mode) {
    case SelectionMode::CheckAll:
      for (int r = 0; r < list.row_count(); ++r) list.set_checked(r, true);
      break;
    case SelectionMode::Invert:
      for (int r = 0; r < list.row_count(); ++r) list.set_checked(r, !list.is_checked(r));
      break;
    case SelectionMode::Clear:
      list.clear();
      break;
  }
}

void play_current_row(const MusicList& list, IShell& shell) {
  int row = list.current_row();
  // set_current_row stores any value unchecked, so both ends are tested before the cell is read.
  if (row < 0 || row >= list.row_count()) return;
  shell.open(list.cell(row, kColPath));
}

}  // namespace lum
