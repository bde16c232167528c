#pragma once
// The commands of the music list: filling it (files, folders, drops), the
// check commands and playback. Widget-free: they work on MusicList and the
// small interfaces the window implements. Texts are GBK.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/i_dialogs.h"
#include "core/i_shell.h"
#include "musiclist/list_view.h"
#include "musiclist/music_list.h"
#include "platform/file_walker.h"

namespace lum {

// The 17 patterns of the music files, separated by ";".
extern const char* const kMusicFilePatterns;
// The add-files dialog's filter: description, "|", the same patterns.
std::string music_file_filter();

// "大小(M)": bytes in MiB, rounded to two decimals, as number text.
std::string size_text(int64_t bytes);

// Appends one row per path (numbered on from the current row count), hides
// the intro for good, checks every row and fits the path column. Runs those
// steps also with no paths.
void add_music_files(MusicList& list, IMusicListView& view, const std::vector<std::string>& paths);

// A folder walk's pump that keeps `view` responsive, with the busy cursor
// (nothing for no view).
WalkPump pump_of(IMusicListView* view);

// Every music file under `folder`: all files of the first pattern in the
// whole tree, then of the second, and so on.
std::vector<std::string> music_files_under(const std::string& folder, IMusicListView* view);

// The dropped paths whose "." + extension occurs in the pattern text.
std::vector<std::string> accepted_drops(const std::vector<std::string>& paths);

// Button "添加文件": open dialog starting in `start_folder`, then add.
void add_files_command(MusicList& list, IMusicListView& view, IDialogs& dialogs,
                       const std::string& start_folder);
// Button "添加目录": folder chooser, then every music file of the tree.
void add_folder_command(MusicList& list, IMusicListView& view, IDialogs& dialogs);
// A drop on the list: adds the accepted paths, if any.
void drop_command(MusicList& list, IMusicListView& view, const std::vector<std::string>& paths);

enum class SelectionMode : int { CheckAll = 1, Invert = 2, Clear = 3 };
void list_selection_command(MusicList& list, SelectionMode mode);

// Double-click: opens the selected row's file with the shell.
void play_current_row(const MusicList& list, IShell& shell);

}  // namespace lum
