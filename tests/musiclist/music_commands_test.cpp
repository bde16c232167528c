/*
 * Runs the music list's commands on a MusicList, with real files in a temporary folder where a
 * test needs them, and with recording or scripted helpers in place of the window, the dialogs and
 * the shell. A command puts its result into the list and tells the view what changed, so the tests
 * read back both the cells and the view's flags and counters. The folder tests build a tree on
 * disk, run a search over it and compare the paths found, cut down to the part below the folder.
 * List and view keep their state through the steps of one test, so the order of steps matters;
 * gtest builds a new fixture for the next test.
 */
#include "musiclist/music_commands.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/paths.h"
#include "support/recording_list_view.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace lum::testing {
namespace {

// Goes by row, so the result also shows the list's order; an empty list gives an empty vector.
std::vector<std::string> column(const MusicList& list, int col) {
  std::vector<std::string> out;
  for (int r = 0; r < list.row_count(); ++r) out.push_back(list.cell(r, col));
  return out;
}

// Cuts by length alone and does not check that a path starts with the base. The base must end in a
// separator, or the results keep a leading slash: "/t/m/sub/d.wav" less "/t/m/" is "sub/d.wav". A
// path shorter than the base makes substr throw.
std::vector<std::string> relative(const std::vector<std::string>& paths, const std::string& base) {
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(p.substr(base.size()));
  return out;
}

using Names = std::vector<std::string>;

class MusicCommands : public ::testing::Test {
 protected:
  TempFolder tmp;
  MusicList list;
  RecordingListView view;

  // Writes real one-byte files and returns their full paths: files(2, "p") gives p0.wav and
  // p1.wav. Numbering restarts at 0 in each call, so use a new prefix for further files in the
  // same test.
  std::vector<std::string> files(int count, const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
      out.push_back(tmp.write(prefix + std::to_string(i) + ".wav", "x"));
    return out;
  }
};

TEST_F(MusicCommands, NumbersRowsOnAcrossAddsAndFromOneAfterClear) {
  add_music_files(list, view, files(5, "a"));
  add_music_files(list, view, files(3, "b"));
  EXPECT_EQ(column(list, kColNumber), (Names{"1", "2", "3", "4", "5", "6", "7", "8"}));

  // Clearing must also reset the numbering: the next row is 1, not 9.
  list_selection_command(list, SelectionMode::Clear);
  EXPECT_EQ(list.row_count(), 0);
  add_music_files(list, view, files(1, "c"));
  EXPECT_EQ(column(list, kColNumber), (Names{"1"}));
}

TEST_F(MusicCommands, AddFillsPathSizeAndFormatAndLeavesTheRestEmpty) {
  // 1572864 bytes are 1.5 times 1048576, hence the size text below. The upper-case extension shows
  // that the format cell is lower-cased while the path cell keeps its spelling.
  std::string same = tmp.write(G("曲目/夜曲.FLAC"), std::string(1572864, 'x'));
  add_music_files(list, view, {same, same});  // no de-duplication
  ASSERT_EQ(list.row_count(), 2);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(list.cell(r, kColPath), same);
    EXPECT_EQ(list.cell(r, kColSize), "1.5");
    EXPECT_EQ(list.cell(r, kColFormat), "flac");
    for (int c : {kColStatus, kColChannels, kColDuration, kColBits, kColKbps, kColKhz})
      EXPECT_EQ(list.cell(r, c), "") << c;
  }
}

TEST_F(MusicCommands, AnyAddChecksEveryRowHidesTheIntroOnceAndFitsTheColumn) {
  add_music_files(list, view, files(4, "a"));
  EXPECT_FALSE(view.intro);
  EXPECT_EQ(view.pumps, 1);  // once, right after hiding the intro
  // Two rows are unchecked so that the checking done by the next add can be seen.
  list.set_checked(1, false);
  list.set_checked(3, false);

  add_music_files(list, view, {});  // an empty add still checks and fits
  for (int r = 0; r < 4; ++r) EXPECT_TRUE(list.is_checked(r)) << r;
  EXPECT_EQ(view.pumps, 1);
  // One fit for each of the two adds, the empty one included. The pump count stays at 1 because
  // the second add finds the intro already hidden.
  EXPECT_EQ(view.fits, 2);

  list_selection_command(list, SelectionMode::Clear);
  EXPECT_FALSE(view.intro);  // stays hidden for the rest of the run
}

TEST(SizeText, MebibytesRoundedToTwoDecimals) {
  // The pair 5243 and 5242 lies on either side of the rounding limit: divided by 1048576 they give
  // just over and just under 0.005, so "0.01" and "0". Trailing zeros go, so 4299161 reads "4.1"
  // and not "4.10", and a negative size reads "0".
  const std::pair<int64_t, const char*> cases[] = {
      {1572864, "1.5"}, {1048576, "1"}, {0, "0"}, {36982538, "35.27"}, {4299161, "4.1"},
      {5243, "0.01"},   {5242, "0"},      {-1, "0"},
  };
  for (auto [bytes, text] : cases) EXPECT_EQ(size_text(bytes), text) << bytes;
}

TEST_F(MusicCommands, SelectionCommandsCheckAllAndInvert) {
  add_music_files(list, view, files(4, "a"));
  list.set_checked(1, false);
  list.set_checked(3, false);
  // The checks go from on, off, on, off to the exact opposite.
  list_selection_command(list, SelectionMode::Invert);
  EXPECT_EQ((std::vector<bool>{list.is_checked(0), list.is_checked(1), list.is_checked(2),
                               list.is_checked(3)}),
            (std::vector<bool>{false, true, false, true}));
  list_selection_command(list, SelectionMode::CheckAll);
  for (int r = 0; r < 4; ++r) EXPECT_TRUE(list.is_checked(r));
  EXPECT_EQ(column(list, kColNumber), (Names{"1", "2", "3", "4"}));  // nothing else changes

  // With no rows, each mode must do nothing.
  MusicList empty;
  for (auto mode : {SelectionMode::CheckAll, SelectionMode::Invert, SelectionMode::Clear})
    list_selection_command(empty, mode);
  EXPECT_EQ(empty.row_count(), 0);
}

TEST(AcceptedDrops, KeepsPathsWhoseExtensionOccursInThePatterns) {
  // The test is by text, so part of an extension is enough: ".m2" occurs in "*.m2ts", ".dt" in
  // "*.dts" and ".a" in "*.ac3". Case is ignored, and just the last extension counts, which rules
  // out "x.wav.bak". A name without an extension is refused.
  const std::pair<const char*, bool> cases[] = {
      {"/d/song.WAV", true},   {"/d/notes.txt", false}, {"/d/cover.jpg", false},
      {"/d/x.m2", true},       {"/d/y.dt", true},       {"/d/z.a", true},
      {"/d/a.e-ac3", true},    {"/d/b.mp3", false},     {"/d/Music", false},
      {"/d/album.flac", true}, {"/d/x.wav.bak", false},
  };
  std::vector<std::string> dropped, expected;
  for (auto [path, kept] : cases) {
    dropped.push_back(path);
    if (kept) expected.push_back(path);
  }
  EXPECT_EQ(accepted_drops(dropped), expected);
}

TEST_F(MusicCommands, DropAddsOnlyAcceptedPathsAndNothingWhenNoneIs) {
  // An empty add would hide the intro, so the intro still showing proves that no add was made at
  // all.
  drop_command(list, view, {"/d/notes.txt", "/d/cover.jpg"});
  EXPECT_EQ(list.row_count(), 0);
  EXPECT_TRUE(view.intro);

  std::string song = tmp.write("song.WAV", "x");
  drop_command(list, view, {song, tmp.path() + "notes.txt", tmp.path() + "cover.jpg"});
  ASSERT_EQ(list.row_count(), 1);
  EXPECT_EQ(list.cell(0, kColPath), song);
  EXPECT_EQ(list.cell(0, kColFormat), "wav");
  EXPECT_FALSE(view.intro);
}

TEST_F(MusicCommands, FindFilesListsAFoldersFilesBeforeItsSubfoldersDepthFirst) {
  tmp.write("top/a.wav", "");
  tmp.write("top/b.dts", "");
  tmp.write("top/c.txt", "");
  tmp.write("top/sub/d.wav", "");
  tmp.write("top/sub/deeper/e.wav", "");
  std::string folder = tmp.path() + "top";  // no trailing separator
  // An entry from before shows that the search appends to the vector and does not clear it.
  std::vector<std::string> results{"earlier"};
  int n = find_files(folder, "*.dts|*.wav", results, true, pump_of(&view));

  EXPECT_EQ(folder, tmp.path() + "top/");  // the caller's text gets its separator
  // The count is that of the whole vector: the earlier entry plus the four files found.
  EXPECT_EQ(n, 5);
  EXPECT_EQ(results[0], "earlier");
  // This entry has to go first, as it is shorter than the base that relative() cuts off.
  results.erase(results.begin());
  // Inside one folder the order of the patterns comes before that of the names, so b.dts precedes
  // a.wav.
  EXPECT_EQ(relative(results, folder),
            (Names{"b.dts", "a.wav", "sub/d.wav", "sub/deeper/e.wav"}));
  EXPECT_FALSE(view.busy);  // the wait cursor is gone afterwards
  EXPECT_GT(view.busy_changes, 0);

  std::vector<std::string> flat, all;
  std::string again = tmp.path() + "top/";
  // Without recursion the files in sub stay out, and a null pump is accepted.
  find_files(again, "*.wav", flat, false, nullptr);
  EXPECT_EQ(relative(flat, again), (Names{"a.wav"}));
  find_files(again, "", all, false, nullptr);  // no pattern: every file
  EXPECT_EQ(all.size(), 3u);
}

// Here a pattern is searched through the whole tree before the next one starts, so sub/d.wav comes
// before a.ape in the top folder. A single find_files call with joined patterns finishes a folder
// before it goes deeper.
TEST_F(MusicCommands, AddFolderListsPatternByPatternOverTheWholeTree) {
  tmp.write("m/a.ape", "");
  tmp.write("m/b.wav", "");
  tmp.write("m/sub/c.ape", "");
  tmp.write("m/sub/d.wav", "");
  tmp.write("m/sub/e.FLAC", "");  // the system's wildcard ignores case
  tmp.write("m/notes.txt", "");
  ScriptedDialogs dialogs;
  dialogs.folder_answers.push_back(tmp.path() + "m");
  add_folder_command(list, view, dialogs);

  EXPECT_EQ(dialogs.folder_prompts, (Names{G("添加音乐目录")}));
  EXPECT_EQ(relative(column(list, kColPath), tmp.path() + "m/"),
            (Names{"b.wav", "sub/d.wav", "sub/e.FLAC", "a.ape", "sub/c.ape"}));
}

TEST_F(MusicCommands, AddFolderListsEachFoldersNamesInNameOrderWhateverOrderTheyWereMadeIn) {
  // Made out of order and in mixed case: the list must still follow the names,
  // or tidying would number the album's tracks in the wrong order.
  for (const char* name : {"07 golf.wav", "04 Delta.WAV", "02 bravo.wav", "05 Echo.wav",
                           "01 Alpha.wav", "08 hotel.wav", "03 Charlie.wav", "06 Foxtrot.wav",
                           "b/2.wav", "B0/1.wav", "a/9.wav", "a/10.wav", "_/x.wav"})
    tmp.write(std::string("m/") + name, "");
  ScriptedDialogs dialogs;
  dialogs.folder_answers.push_back(tmp.path() + "m");
  add_folder_command(list, view, dialogs);

  // Names compare without regard to case and character by character, so "10.wav" comes before
  // "9.wav". The underscore sorts after the letters, which holds when letters are folded to upper
  // case but not to lower case.
  EXPECT_EQ(relative(column(list, kColPath), tmp.path() + "m/"),
            (Names{"01 Alpha.wav", "02 bravo.wav", "03 Charlie.wav", "04 Delta.WAV",
                   "05 Echo.wav", "06 Foxtrot.wav", "07 golf.wav", "08 hotel.wav", "a/10.wav",
                   "a/9.wav", "b/2.wav", "B0/1.wav", "_/x.wav"}));
}

TEST_F(MusicCommands, AddFolderCancelledDoesNothing) {
  ScriptedDialogs dialogs;  // no answer: cancelled
  add_folder_command(list, view, dialogs);
  EXPECT_EQ(list.row_count(), 0);
  EXPECT_TRUE(view.intro);
  // Unlike a cancelled file dialog, a cancelled folder dialog does not even run an empty add.
  EXPECT_EQ(view.fits, 0);
}

TEST_F(MusicCommands, AFolderThatCannotBeReadIsSkippedSilently) {
  tmp.write("m/a.wav", "");
  tmp.write("m/gone/b.wav", "");
  tmp.write("m/z/c.wav", "");
  // The walk pumps events before entering each subfolder: take "gone" away
  // then, as happens when a drive is unplugged or a folder is closed to us.
  view.on_process_events = [&] { fs::remove_tree(tmp.path() + "m/gone"); };
  std::vector<std::string> results;
  std::string folder = tmp.path() + "m/";
  find_files(folder, "*.wav", results, true, pump_of(&view));
  // Losing one folder ends just that branch; z, which comes after it, is still searched.
  EXPECT_EQ(relative(results, folder), (Names{"a.wav", "z/c.wav"}));
}

TEST_F(MusicCommands, LinksBackUpTheTreeAreNotWalkedRoundAgain) {
  tmp.write("m/a.wav", "");
  tmp.write("m/sub/b.wav", "");
  tmp.write("other/c.wav", "");
  // Two links to the folder itself would make the walk grow without end;
  // a link to a folder outside the tree is followed like any subfolder.
  ASSERT_EQ(symlink("..", (tmp.path() + "m/sub/up").c_str()), 0);
  ASSERT_EQ(symlink(".", (tmp.path() + "m/self").c_str()), 0);
  ASSERT_EQ(symlink((tmp.path() + "other").c_str(), (tmp.path() + "m/out").c_str()), 0);
  std::vector<std::string> results;
  std::string folder = tmp.path() + "m/";
  find_files(folder, "*.wav", results, true, pump_of(&view));
  // Sorted because this test is about which files are found, not their order. The file behind the
  // outside link is listed under the link's name, as out/c.wav.
  std::sort(results.begin(), results.end());
  EXPECT_EQ(relative(results, folder), (Names{"a.wav", "out/c.wav", "sub/b.wav"}));
}

TEST_F(MusicCommands, AFolderWithoutReadPermissionIsSkipped) {
  tmp.write("m/a.wav", "");
  tmp.write("m/closed/b.wav", "");
  // The search below runs with fewer rights, and it must still be able to enter the temporary
  // folder itself. Those rights are dropped because root can read a folder of mode 0.
  chmod(tmp.path().c_str(), 0755);
  chmod((tmp.path() + "m/closed").c_str(), 0);
  std::string folder = tmp.path() + "m/";
  bool only_the_readable_file = testing::run_unprivileged([&] {
    std::vector<std::string> results;
    find_files(folder, "*.wav", results, true, pump_of(&view));
    return relative(results, folder) == Names{"a.wav"};
  });
  // Access is given back before the result is checked, so the folder can be emptied when the test
  // ends.
  chmod((tmp.path() + "m/closed").c_str(), 0755);
  EXPECT_TRUE(only_the_readable_file);
}

TEST_F(MusicCommands, AddFilesOffersTheMusicFilterFromTheDriveRoot) {
  ScriptedDialogs dialogs;
  std::vector<std::string> chosen = files(2, "pick");
  dialogs.open_answers.push_back(chosen);
  add_files_command(list, view, dialogs, "/home/user/");
  ASSERT_EQ(dialogs.open_dialogs.size(), 1u);
  const auto& d = dialogs.open_dialogs[0];
  EXPECT_EQ(d.title, G("添加音乐文件："));
  EXPECT_EQ(d.filter, G("音乐文件") +
                          "|*.wav;*.dts;*.ac3;*.e-ac3;*.mp1;*.mp2;*.flac;*.mlp;*.pcm;*.dtshd;"
                          "*.evo;*.vob;*.ts;*.m2ts;*.mkv;*.aac;*.ape");
  EXPECT_EQ(d.start_folder, "/home/user/");
  EXPECT_TRUE(d.multiple);
  EXPECT_EQ(column(list, kColPath), chosen);

  // Cancelled: no rows, yet the intro goes and every row is checked.
  list.set_checked(0, false);
  // The one scripted answer was used up by the first call, so this dialog counts as cancelled.
  add_files_command(list, view, dialogs, "/home/user/");
  EXPECT_EQ(list.row_count(), 2);
  EXPECT_TRUE(list.is_checked(0));
}

TEST_F(MusicCommands, PlayOpensTheSelectedRowsFileOnly) {
  RecordingShell shell;
  auto paths = files(2, "p");
  add_music_files(list, view, paths);
  // With no current row the command must return without calling the shell.
  play_current_row(list, shell);  // nothing selected
  EXPECT_TRUE(shell.opened.empty());
  list.set_current_row(1);
  play_current_row(list, shell);
  EXPECT_EQ(shell.opened, (Names{paths[1]}));
}

}  // namespace
}  // namespace lum::testing
