/*
 * Checks the renaming of listed tracks to a row number, a dot and a cleaned title, first as a
 * plain path calculation and then on real files in a sandbox. Each sandbox test adds rows with
 * their files, scripts the answer to the confirmation and compares the list cells with the disk
 * afterwards. Rows are handled from top to bottom, so a name that a later row gives up comes too
 * late for an earlier one.
 */
#include "convert/tidy_track_names.h"

#include "convert_fixture.h"

namespace lum {
namespace {

using convert_test::CommandSandbox;
using doubles::ScriptRunner;

struct TidyTrackNames : ::testing::Test, CommandSandbox {
  ScriptRunner runner;
  CommandContext ctx{work, apps, command_running, list, panel, dialogs, shell, runner, ""};

  // The answer must be queued before the call, because tidy_track_names asks its question while it
  // runs.
  void tidy(MessageAnswer answer = MessageAnswer::Yes) {
    dialogs.message_answers = {answer};
    tidy_track_names(ctx);
  }
};

// The number comes from the row and not from the old name: "03 - my song.WAV" in row 2 becomes
// "02.My song.wav". It is padded to two digits and grows beyond that when needed. A name that is
// already tidy maps to itself.
TEST(TidiedTrackPath, NumberTitleAndExtension) {
  struct {
    const char* path;
    int row;
    const char* want;
  } cases[] = {
      {"/m/03 - my song.WAV", 2, "/m/02.My song.wav"},
      {"/m/x.flac", 1, "/m/01.X.flac"},
      {"/m/x.flac", 9, "/m/09.X.flac"},
      {"/m/x.flac", 10, "/m/10.X.flac"},
      {"/m/x.flac", 123, "/m/123.X.flac"},
      {"/m/02.My song.wav", 2, "/m/02.My song.wav"},
  };
  for (const auto& c : cases) EXPECT_EQ(tidied_track_path(c.path, c.row), c.want) << c.path;
  // Full-width letters in the extension come out half width and lower case.
  EXPECT_EQ(tidied_track_path(G("/m/a.ＷＡＶ"), 1), "/m/01.A.wav");
}

TEST_F(TidyTrackNames, AnsweringNoChangesNothing) {
  add("b.wav");
  tidy(MessageAnswer::No);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("删除曲目名称中无用字符，文件会被重命名，你确定吗？"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(dialogs.messages[0].title, "");
  EXPECT_EQ(list.cell(0, kColPath), music + "b.wav");
  EXPECT_EQ(panel.shows, 0);
}

TEST_F(TidyTrackNames, RenamesEveryRowAndIsStableWhenRepeated) {
  add("first.flac", "1");
  add("03 - my song.WAV", "2", false);  // unchecked rows are renamed too
  tidy();
  EXPECT_EQ(list.cell(0, kColPath), music + "01.First.flac");
  EXPECT_EQ(list.cell(1, kColPath), music + "02.My song.wav");
  EXPECT_EQ(read(music + "02.My song.wav"), "2");
  EXPECT_FALSE(fs::exists(music + "03 - my song.WAV"));
  // Text 0 belongs to the first row and text 1 to the second. The message gives the titles without
  // number or extension.
  EXPECT_EQ(panel.texts[1], G("曲目（03 - my song）更名为（My song）"));

  // The second pass must not add another number in front of the first.
  tidy();
  EXPECT_EQ(list.cell(0, kColPath), music + "01.First.flac");
  EXPECT_EQ(list.cell(1, kColPath), music + "02.My song.wav");
  EXPECT_EQ(read(music + "01.First.flac"), "1");
}

TEST_F(TidyTrackNames, RowsFromHundredOnHaveNoLeadingZero) {
  for (int i = 1; i <= 101; ++i) add("t" + std::to_string(i) + ".wav", "x");
  tidy();
  // Cells count from 0 and track numbers from 1, so row 8 holds track 09 and row 99 holds track
  // 100.
  EXPECT_EQ(list.cell(8, kColPath), music + "09.T9.wav");
  EXPECT_EQ(list.cell(99, kColPath), music + "100.T100.wav");
  EXPECT_EQ(list.cell(100, kColPath), music + "101.T101.wav");
}

// Row 1 is handled while 01.Song.wav still exists, so it keeps its name. Row 2 then moves to
// 02.Song.wav, which frees the name, but row 1 is not tried again. A row whose file is missing
// keeps its path.
TEST_F(TidyTrackNames, ATakenNameLeavesTheFileAndItsRowAsTheyWere) {
  add("song.wav", "mine");   // would become 01.Song.wav ...
  add("01.Song.wav", "other", false);  // ... which is another row's file
  add("missing.wav", "");    // no file at all
  tidy();
  EXPECT_EQ(list.cell(0, kColPath), music + "song.wav");
  EXPECT_EQ(read(music + "song.wav"), "mine");
  EXPECT_EQ(list.cell(1, kColPath), music + "02.Song.wav");
  EXPECT_EQ(read(music + "02.Song.wav"), "other");
  EXPECT_EQ(list.cell(2, kColPath), music + "missing.wav");
}

TEST_F(TidyTrackNames, StopLeavesLaterRowsUntouched) {
  for (int i = 1; i <= 3; ++i) add("t" + std::to_string(i) + ".wav", "x");
  // The stop is requested once the second text is shown. The row in progress is still finished,
  // and the third is never begun.
  panel.on_process_events = [&] {
    if (panel.texts.size() == 2) runner.request_stop();
  };
  tidy();
  EXPECT_EQ(list.cell(1, kColPath), music + "02.T2.wav");
  EXPECT_EQ(list.cell(2, kColPath), music + "t3.wav");
  EXPECT_FALSE(panel.visible);
}

}  // namespace
}  // namespace lum
