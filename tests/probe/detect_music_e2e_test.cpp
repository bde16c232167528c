// Detection with the real eac3to and Tranzcode stand-ins on tiny files made
// at test time. Play times are masked: they depend on the tone's length.
#include <gtest/gtest.h>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/paths.h"
#include "core/tool_runner.h"
#include "probe/detect_music.h"
#include "support/jobs_setting.h"
#include "support/media_fixtures.h"
#include "support/recording_shell.h"
#include "support/recording_work_panel.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/tool_runner_doubles.h"

namespace lum {
namespace {

// Members are initialised in the order they are declared: real has to come before runner, and ctx,
// which is given nearly all the others, after them. Moving ctx up would hand it objects that do
// not exist yet.
struct DetectE2E : ::testing::Test {
  testing::TempFolder tmp;
  WorkPaths work;
  InstalledApps apps;
  bool command_running = false;
  MusicList list;
  testing::RecordingWorkPanel panel;
  testing::ScriptedDialogs dialogs;
  testing::RecordingShell shell;
  ToolRunner real;
  doubles::HookedRunner runner{real};
  CommandContext ctx{work, apps, command_running, list, panel, dialogs, shell, runner, ""};
  std::string music;

  void SetUp() override {
    work.drive_root = tmp.make_folder("drive/");
    ASSERT_TRUE(media::link_tool_stand_ins(work.tools_folder())) << "build lumarest_tools";
    // The folder name has Chinese characters and a blank, so each path in these tests also
    // exercises GBK conversion and quoting.
    music = tmp.make_folder(G("音乐 库/"));
  }
  int add(const std::string& path) {
    std::array<std::string, kMusicColumnCount> cells{};
    cells[kColPath] = path;
    cells[kColFormat] = extension_of(path);
    int row = list.append_rows({cells});
    // Detection passes over unchecked rows, so each added row is checked at once.
    list.set_checked(row, true);
    return row;
  }
  // Gives seven cells in column order: status, format, channels, play time, bits, kbps and kHz. A
  // play time is masked only if it holds a colon, so a missing one stays empty and still fails a
  // comparison.
  std::vector<std::string> masked_row(int row) {
    std::vector<std::string> v;
    for (int c = kColStatus; c <= kColKhz; ++c) {
      if (c == kColSize) continue;
      std::string cell = list.cell(row, c);
      if (c == kColDuration && text::contains(cell, ":")) cell = "h:mm:ss";
      v.push_back(cell);
    }
    return v;
  }
};

using V = std::vector<std::string>;

TEST_F(DetectE2E, FillsColumnsForCommonSources) {
  const std::string cd = music + G("光 碟.wav"), flac = music + "six.flac", ac3 = music + "a.ac3",
                    mkv = music + "film.mkv";
  ASSERT_TRUE(media::make_tone(cd, "stereo", 44100, {"-c:a", "pcm_s16le"}));
  ASSERT_TRUE(media::make_tone(flac, "5.1", 48000, {"-c:a", "flac"}));
  ASSERT_TRUE(media::make_tone(ac3, "5.1", 48000, {"-c:a", "ac3", "-b:a", "448k"}));
  ASSERT_TRUE(media::make_tone(mkv, "stereo", 48000, {"-c:a", "flac"}));
  for (const auto& p : {cd, flac, ac3, mkv}) add(p);

  detect_music(ctx);

  const std::string ok = G("检测完成！");
  // The rate follows from the tone: 44100 samples × 16 bits × 2 channels = 1411200 bits a second,
  // shown as 1411.
  EXPECT_EQ(masked_row(0), (V{ok, "wav", "2.0", "h:mm:ss", "16", "1411", "44.1"}));
  V six = masked_row(1);
  EXPECT_EQ(six[1], "flac");
  EXPECT_EQ(six[2], "5.1");
  EXPECT_EQ(six[4], "16");
  EXPECT_FALSE(six[5].empty());  // a FLAC's rate depends on how well it packs
  EXPECT_EQ(six[6], "48");
  EXPECT_EQ(masked_row(2), (V{ok, "ac3", "5.1", "h:mm:ss", "", "448", "48"}));
  V film = masked_row(3);
  EXPECT_EQ(film[1], "mkv");
  EXPECT_EQ(film[2], "2.0");
  EXPECT_EQ(film[6], "48");
  // The CD WAV was a DTSWAV candidate, so Tranzcode was asked too.
  EXPECT_EQ(runner.texts[1], "\"" + work.tools_folder() + "tranzcode.exe\" \"" + cd + "\" /im");
}

TEST_F(DetectE2E, DtswavShowsTranzcodesFormatAndChannels) {
  const std::string path = music + "dtswav.wav";
  ASSERT_TRUE(media::make_dtswav(path));
  add(path);
  detect_music(ctx);
  // Only format and channels come from Tranzcode. To eac3to the file is a plain stereo WAV, and
  // its 16, 1411 and 44.1 stay in the row.
  EXPECT_EQ(masked_row(0), (V{G("检测完成！"), "dts", "5.1", "h:mm:ss", "16", "1411", "44.1"}));
}

TEST_F(DetectE2E, ApeEndsStereoAndUnreadableFilesStillFinish) {
  const std::string wav = music + "s.wav", ape = music + "s.ape", bad = music + "bad.wav";
  ASSERT_TRUE(media::make_tone(wav, "stereo", 44100, {"-c:a", "pcm_s16le"}));
  // This goes through real rather than the hooked runner because it only prepares a file and is no
  // part of the detection under test.
  real.run({work.tools_folder() + "mac.exe", {wav, ape}, " -c3000"}, false);
  ASSERT_GT(fs::size_of(ape), 0);
  fs::write_file(bad, std::string(3000, '\x5a'));
  add(ape);
  add(bad);
  detect_music(ctx);
  EXPECT_EQ(list.cell(0, kColChannels), "2.0");
  // A file that could not be read still gets the finished status. Its empty channels cell is what
  // shows that nothing was found.
  EXPECT_EQ(list.cell(1, kColStatus), G("检测完成！"));
  EXPECT_EQ(list.cell(1, kColChannels), "");
}

TEST_F(DetectE2E, StopDuringThirdOfFiveLeavesItAsItWasAndDetectedRowsKept) {
  const std::string first = music + "t1.wav";
  ASSERT_TRUE(media::make_tone(first, "5.1", 48000, {"-c:a", "pcm_s24le"}));
  for (int i = 1; i <= 5; ++i) {
    std::string p = music + "t" + std::to_string(i) + ".wav";
    // List paths are GBK, while std::filesystem is given UTF-8 here. The first file is left out
    // because it is the source, and copy_file throws when the target already exists.
    if (i > 1) std::filesystem::copy_file(gbk_to_utf8(first), gbk_to_utf8(p));
    add(p);
  }
  // A filled channels cell marks a row as detected. Row index 1 must therefore be passed over,
  // keeping both its channels and its status.
  list.set_cell(1, kColChannels, "7.1");
  list.set_cell(1, kColStatus, "kept");
  // The stop is requested once the command for t3 has run, so a result may already be there and
  // must still be dropped.
  runner.after = [&](const ToolCommand& c) {
    if (c.files[0] == music + "t3.wav") runner.request_stop();
  };
  detect_music(ctx);
  // Each probed row costs one command: the files are 5.1, so none is a DTSWAV candidate and
  // Tranzcode is not asked.
  EXPECT_EQ(runner.texts.size(), 2u);  // rows 1 and 3
  EXPECT_EQ(masked_row(1), (V{"kept", "wav", "7.1", "", "", "", ""}));
  EXPECT_EQ(list.cell(0, kColChannels), "5.1");
  EXPECT_EQ(masked_row(2), (V{"", "wav", "", "", "", "", ""})) << "its probe was stopped";
  for (int row : {3, 4}) EXPECT_EQ(masked_row(row), (V{"", "wav", "", "", "", "", ""}));
}

TEST_F(DetectE2E, FourJobsFillTheSameColumnsAsOne) {
  std::vector<std::string> paths = {music + "cd.wav", music + "six.flac", music + "dtswav.wav",
                                    music + "bad.wav", music + "ac3.ac3"};
  ASSERT_TRUE(media::make_tone(paths[0], "stereo", 44100, {"-c:a", "pcm_s16le"}));
  ASSERT_TRUE(media::make_tone(paths[1], "5.1", 48000, {"-c:a", "flac"}));
  ASSERT_TRUE(media::make_dtswav(paths[2]));
  fs::write_file(paths[3], std::string(3000, '\x5a'));
  ASSERT_TRUE(media::make_tone(paths[4], "5.1", 48000, {"-c:a", "ac3", "-b:a", "448k"}));
  for (const auto& p : paths) add(p);
  std::vector<std::vector<std::string>> seen[2];
  // The first pass runs with one job and the second with four, on the same files and rows.
  for (int pass = 0; pass < 2; ++pass) {
    testing::JobsSetting setting(pass == 0 ? 1 : 4);
    CommandContext parallel{work, apps, command_running, list, panel, dialogs, shell, real, ""};
    detect_music(parallel);
    for (int row = 0; row < list.row_count(); ++row) {
      seen[pass].push_back(masked_row(row));
      // The cells are emptied after they are recorded. Without this the second pass would find
      // channels filled in and skip those rows, so the comparison would prove nothing. The path
      // lies outside this range and stays.
      for (int c = kColStatus; c <= kColKhz; ++c) list.set_cell(row, c, "");
    }
  }
  EXPECT_EQ(seen[0], seen[1]);
  // Equality alone would also hold if both passes failed alike, so one row is pinned to its known
  // values.
  EXPECT_EQ(seen[1][2], (V{G("检测完成！"), "dts", "5.1", "h:mm:ss", "16", "1411", "44.1"}));
}

}  // namespace
}  // namespace lum
