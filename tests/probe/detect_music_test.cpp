// The detection command on the list model, with a scripted tool runner.
#include "probe/detect_music.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "core/gbk_text.h"
#include "support/recording_shell.h"
#include "support/recording_work_panel.h"
#include "support/scripted_dialogs.h"
#include "support/tool_runner_doubles.h"

namespace lum {
namespace {

using doubles::ScriptRunner;
using testing::RecordingShell;
using testing::RecordingWorkPanel;
using testing::ScriptedDialogs;

// ctx is declared last because it is built from the members above it. It has to see later changes
// to them: the constructor body sets the drive root, and one test sets command_running, after ctx
// exists.
struct DetectFixture : ::testing::Test {
  WorkPaths work;
  InstalledApps apps;
  bool command_running = false;
  MusicList list;
  RecordingWorkPanel panel;
  ScriptedDialogs dialogs;
  RecordingShell shell;
  ScriptRunner runner;
  CommandContext ctx{work, apps, command_running, list, panel, dialogs, shell, runner, "/prog/"};

  DetectFixture() { work.drive_root = "/home/u/"; }

  // A row as adding a file leaves it: path, size and extension.
  int add(const std::string& path, bool checked = true) {
    std::array<std::string, kMusicColumnCount> cells{};
    cells[kColPath] = path;
    // The text after the last dot is the extension: "/m/a b.ape" gives "ape".
    cells[kColFormat] = text::split(path, ".").back();
    int row = list.append_rows({cells});
    list.set_checked(row, checked);
    return row;
  }
  // Returns status, format, channels, play time, bits, kbps and kHz in that order, leaving out the
  // size, which detection does not fill.
  std::vector<std::string> row_fields(int row) {
    std::vector<std::string> out;
    for (int c = kColStatus; c <= kColKhz; ++c)
      if (c != kColSize) out.push_back(list.cell(row, c));
    return out;
  }
};

TEST_F(DetectFixture, EmptyListOnlyTellsTheUser) {
  detect_music(ctx);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("没有音乐文件，请添加！"));
  EXPECT_EQ(dialogs.messages[0].title, G("提示"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
  // The command must return before it touches the panel or starts a tool.
  EXPECT_EQ(panel.shows, 0);
  EXPECT_TRUE(runner.runs.empty());
}

TEST_F(DetectFixture, ProbesCheckedUndetectedRowsAndFillsColumns) {
  // The answer depends on both file and program. Tranzcode says nothing about cd.wav, so eac3to's
  // values must stand, while for dtswav.wav its format and channels replace them.
  runner.script = [](const ToolCommand& c) -> std::string {
    const std::string& f = c.files[0];
    if (text::contains(f, "cd.wav"))
      return text::contains(c.program, "tranzcode") ? "" : "WAV, 2.0 channels, 0:00:01, 16 bits, 1411kbps, 44.1kHz\r\n";
    if (text::contains(f, "dtswav.wav"))
      return text::contains(c.program, "tranzcode")
                 ? "FileType: DTS\r\nChannels: 6 [5.1]\r\n"
                 : "WAV, 2.0 channels, 0:00:02, 16 bits, 1411kbps, 44.1kHz\r\n";
    // This report has no channels piece; the expected 2.0 comes from the rule that APE is stereo.
    if (text::contains(f, ".ape")) return "APE, 0:00:03, 16 bits\r\n";
    return "";  // unreadable
  };
  int cd = add("/m/cd.wav");
  int unchecked = add("/m/skip.wav", false);
  int done = add("/m/done.ac3");
  // Filled channels mean the row was detected before. It is checked, yet it must be neither probed
  // nor given a new status.
  list.set_cell(done, kColChannels, "5.1");
  list.set_cell(done, kColStatus, "old");
  int dtswav = add("/m/dtswav.wav");
  int ape = add("/m/a b.ape");
  int bad = add(G("/m/坏.flac"));

  detect_music(ctx);

  using V = std::vector<std::string>;
  const std::string ok = G("检测完成！");
  EXPECT_EQ(row_fields(cd), (V{ok, "wav", "2.0", "0:00:01", "16", "1411", "44.1"}));
  EXPECT_EQ(row_fields(unchecked), (V{"", "wav", "", "", "", "", ""}));
  EXPECT_EQ(row_fields(done), (V{"old", "ac3", "5.1", "", "", "", ""}));
  EXPECT_EQ(row_fields(dtswav), (V{ok, "dts", "5.1", "0:00:02", "16", "1411", "44.1"}));
  EXPECT_EQ(row_fields(ape), (V{ok, "ape", "2.0", "0:00:03", "16", "", ""}));
  // Nothing read: the extension stays in the format column, the row stays undetected.
  EXPECT_EQ(row_fields(bad), (V{ok, "flac", "", "", "", "", ""}));

  // Six commands for four probed rows. Both WAV files report 2.0, 1411 and 44.1 and so get a
  // second call to Tranzcode, right after their eac3to call; the APE and FLAC files get one each.
  // The skipped rows leave no trace.
  EXPECT_EQ(runner.texts(),
            (std::vector<std::string>{
                "\"/home/u/Encoder/eac3to.exe\" \"/m/cd.wav\"",
                "\"/home/u/Encoder/tranzcode.exe\" \"/m/cd.wav\" /im",
                "\"/home/u/Encoder/eac3to.exe\" \"/m/dtswav.wav\"",
                "\"/home/u/Encoder/tranzcode.exe\" \"/m/dtswav.wav\" /im",
                "\"/home/u/Encoder/eac3to.exe\" \"/m/a b.ape\"",
                "\"/home/u/Encoder/eac3to.exe\" \"" + G("/m/坏.flac") + "\"",
            }));
  // The reports are read from the captured output, so a run without capture would leave nothing to
  // parse.
  for (const auto& r : runner.runs) EXPECT_TRUE(r.capture);
  // One text per row, not per command: four texts against six commands. The name is shown without
  // folder and extension, and a blank inside it is kept.
  EXPECT_EQ(panel.texts, (std::vector<std::string>{
                             G("正检测 cd 音乐信息……"), G("正检测 dtswav 音乐信息……"),
                             G("正检测 a b 音乐信息……"), G("正检测 坏 音乐信息……")}));
  // The panel is shown once for the whole run, not once per file, and is hidden at the end.
  EXPECT_EQ(panel.shows, 1);
  EXPECT_FALSE(panel.visible);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DetectFixture, StopDuringThirdRowLeavesItAndLaterRowsAsTheyWere) {
  for (int i = 1; i <= 5; ++i) add("/m/t" + std::to_string(i) + ".wav");
  runner.request_stop();  // a stale stop from an earlier command is cleared
  // The script returns a complete, valid report even for the stopped row. The row can stay
  // unchanged only if the stop is looked at after the tool returns and before any cell is written.
  runner.script = [&](const ToolCommand& c) -> std::string {
    if (c.files[0] == "/m/t3.wav") runner.request_stop();
    return "WAV, 5.1 channels, 0:00:01, 24 bits, 6912kbps, 48kHz";
  };
  // A status left by an earlier conversion shows whether the stopped row was touched; an empty one
  // would hide a clearing.
  list.set_cell(2, kColStatus, G("转换成功！"));
  detect_music(ctx);
  // Rows one to three take one command each, since 5.1 channels rule out the Tranzcode call. Rows
  // four and five never start.
  EXPECT_EQ(runner.runs.size(), 3u);
  EXPECT_EQ(list.cell(1, kColChannels), "5.1");
  // The probe that was stopped tells nothing sure.
  EXPECT_EQ(list.cell(2, kColStatus), G("转换成功！"));
  EXPECT_EQ(list.cell(2, kColChannels), "");
  for (int row : {3, 4}) {
    EXPECT_EQ(list.cell(row, kColStatus), "");
    EXPECT_EQ(list.cell(row, kColChannels), "");
  }
  // The stopped path must hide the panel too, or it would stay on screen.
  EXPECT_FALSE(panel.visible);
}

TEST_F(DetectFixture, NoCheckedRowOnlyFlashesThePanel) {
  add("/m/a.wav", false);
  detect_music(ctx);
  EXPECT_TRUE(runner.runs.empty());
  // The list is not empty, so there is no early return with a message: the panel is shown, no row
  // qualifies, and it is hidden again.
  EXPECT_EQ(panel.shows, 1);
  EXPECT_EQ(panel.hides, 1);
}

TEST_F(DetectFixture, RefusedWhileAnotherLongCommandRuns) {
  add("/m/a.wav");
  command_running = true;
  detect_music(ctx);
  EXPECT_TRUE(runner.runs.empty());
  EXPECT_EQ(panel.shows, 0);
  // The flag belongs to the command already running. A refused call that cleared it would let a
  // further command start alongside the first.
  EXPECT_TRUE(command_running);
}

}  // namespace
}  // namespace lum
