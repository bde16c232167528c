// Conversion with its rows' tools side by side, with the real tool stand-ins:
// what comes out, what the rows and dialogs say, and what a stop leaves.
#include <gtest/gtest.h>

#include <map>

#include "convert/convert_music.h"
#include "convert/extract_tracks.h"
#include "convert_fixture.h"
#include "support/jobs_setting.h"
#include "support/media_fixtures.h"
#include "support/process_state.h"

namespace lum {
namespace {

const QStringList kS16{"-c:a", "pcm_s16le"};
const QStringList kS24{"-c:a", "pcm_s24le"};
const QStringList kFlac{"-c:a", "flac"};

using testing::JobsSetting;

struct ConvertJobsE2E : convert_test::RealToolsTest {
  // A failed ASSERT returns from this helper only, so the test would go on without the row. A
  // longer tone keeps the tools busy for longer, which the stop test relies on.
  void source(const std::string& name, const std::string& layout, int rate, const QStringList& codec,
              double seconds = 0.5) {
    const std::string path = music + name;
    ASSERT_TRUE(media::make_tone(path, layout, rate, codec, seconds)) << name;
    add_existing(path);
  }
  void convert(int target, int jobs, const std::function<bool()>& replace = [] { return false; }) {
    // setting has to be a named local declared ahead of the call, so that it lives until
    // convert_music returns.
    JobsSetting setting(jobs);
    convert_music(ctx, target, replace, surcode);
  }
  std::vector<std::string> column(int col) const {
    std::vector<std::string> cells;
    for (int r = 0; r < list.row_count(); ++r) cells.push_back(list.cell(r, col));
    return cells;
  }
  // Every file of a folder with its bytes; the folder is emptied.
  std::map<std::string, std::string> take_folder(const std::string& folder) {
    // Emptying the folder lets two passes be compared. Files left from the first pass would count
    // as existing outputs in the second, and with a replace rule that answers false they would not
    // be made again.
    std::map<std::string, std::string> files;
    for (const auto& name : fs::list_folder(folder, "*", fs::EntryKind::Files)) {
      files[name] = read(folder + name);
      fs::remove_file(folder + name);
    }
    return files;
  }
};

TEST_F(ConvertJobsE2E, FourJobsMakeTheSameFilesAndRowTextsAsOne) {
  source("a 5.1.wav", "5.1", 48000, kS24);
  source("b stereo.wav", "stereo", 44100, kS16);
  source("c 5.1.flac", "5.1", 96000, kFlac);
  source("d mono.wav", "mono", 48000, kS16);
  source("e 5.1 again.wav", "5.1", 44100, kS16);
  // This file is never written, so its row has nothing to read and must fail. It is the last row,
  // which is why statuses[1].back() is checked below.
  const std::string nothing_there = music + "f missing.wav";
  add_existing(nothing_there);

  // FLAC straight from eac3to, MP3 through a stereo intermediate each.
  for (int target : {9, 8}) {
    const std::string folder = out(conversion_target(target).subfolder);
    std::map<std::string, std::string> made[2];
    // formats holds the channel column, not the format column. Index 0 is the pass with one job
    // and index 1 the pass with four.
    std::vector<std::string> statuses[2], formats[2], failures[2];
    for (int pass = 0; pass < 2; ++pass) {
      dialogs.message_answers = {MessageAnswer::No};
      // Cleared so that the row records checked below come from this pass alone.
      panel.rows.clear();
      convert(target, pass == 0 ? 1 : 4);
      made[pass] = take_folder(folder);
      statuses[pass] = column(kColStatus);
      formats[pass] = column(kColChannels);
      failures[pass] = {read(program_folder() + G("失败曲目.txt"))};
      // Removed so that the second pass cannot be compared with a list left behind by the first.
      fs::remove_file(program_folder() + G("失败曲目.txt"));
      if (pass == 1) {
        // The first four rows went into work before any ended.
        ASSERT_GE(panel.rows.size(), 4u);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(panel.rows[r].index, 1) << "row " << r;
      }
    }
    // Six rows less the missing one make five outputs. As take_folder picks up every file, a
    // stereo intermediate left behind for MP3 would push the count above five.
    EXPECT_EQ(made[0].size(), 5u) << folder;
    // Comparing inside EXPECT_TRUE keeps the bytes of whole audio files out of the failure
    // message.
    EXPECT_TRUE(made[0] == made[1]) << "outputs differ between 1 and 4 jobs in " << folder;
    EXPECT_EQ(statuses[0], statuses[1]);
    EXPECT_EQ(statuses[1].back(), G("转换失败！"));
    EXPECT_EQ(formats[0], formats[1]);
    EXPECT_EQ(failures[0], failures[1]);
    EXPECT_TRUE(text::contains(failures[1][0], nothing_there));
  }
}

TEST_F(ConvertJobsE2E, AFailingRowAmongWorkingOnesFailsAloneAndTheDialogsKeepTheirOrder) {
  source("1.wav", "5.1", 48000, kS24);
  source("2.wav", "stereo", 48000, kS16);
  // 5000 letters x carry no WAV header, so this row fails while its neighbours have real audio to
  // work on.
  fs::write_file(music + "3 broken.wav", std::string(5000, 'x'));
  add_existing(music + "3 broken.wav");
  source("4.wav", "5.1", 48000, kS16);
  source("5.wav", "stereo", 44100, kS16);

  // The replace rule is asked row by row in list order, each time when the
  // row goes into work; the final question comes once every row has ended,
  // and the failure list is opened after it.
  std::vector<std::string> events;
  int asked = 0;
  // Runs at the moment the message is shown, so it sees the status cells as they stand then. A row
  // still in work would have neither of the two final texts.
  dialogs.on_message = [&](const std::string& text) {
    events.push_back("message");
    for (const auto& status : column(kColStatus))
      EXPECT_TRUE(status == G("转换成功！") || status == G("转换失败！")) << "a row still in work";
  };
  dialogs.message_answers = {MessageAnswer::Yes};
  // asked counts the calls and also serves as the row number, since the rule is asked once for
  // each row from 0 to 4. The broken row is asked about like the others, as "replace 2" below
  // shows.
  convert(2, 4, [&] {
    events.push_back("replace " + std::to_string(asked));
    EXPECT_EQ(list.cell(asked, kColStatus), "") << "asked before row " << asked << " went into work";
    ++asked;
    return true;
  });
  EXPECT_EQ(column(kColStatus),
            (std::vector<std::string>{G("转换成功！"), G("转换成功！"), G("转换失败！"),
                                      G("转换成功！"), G("转换成功！")}));
  EXPECT_EQ(events, (std::vector<std::string>{"replace 0", "replace 1", "replace 2", "replace 3",
                                              "replace 4", "message"}));
  // This is an ASSERT because the next lines index into the vector, and a shorter one would be
  // read past its end.
  ASSERT_EQ(shell.opened.size(), 2u);
  EXPECT_EQ(shell.opened[0], out("DTS(DVD)/"));
  EXPECT_EQ(shell.opened[1], program_folder() + G("失败曲目.txt"));
  EXPECT_EQ(read(program_folder() + G("失败曲目.txt")),
            G("下列曲目转换失败，原因可能是原文件编码错误，可尝试试重新转换或者用千千静听转为WAV后再试：") +
                "\r\n\r\n" + music + G("3 broken.wav") + "\r\n");
  for (const char* made : {"1.dts", "2.dts", "4.dts", "5.dts"}) EXPECT_GT(fs::size_of(out("DTS(DVD)/") + made), 0) << made;
}

TEST_F(ConvertJobsE2E, StopWithFourToolsRunningLeavesNothingOfAnyRow) {
  // There are five rows for four jobs, so one row is still waiting when the stop comes. Twenty
  // seconds of 5.1 sound give the four encoders time to overlap.
  for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"})
    source(name, "5.1", 48000, kS16, 20);
  const std::string folder = out("DTS(DVD)/");
  // 停止 once four encoders are at work.
  testing::WhenChildrenRun stop("eac3to.exe", 4, [&] { runner.request_stop(); });
  dialogs.message_answers = {MessageAnswer::No};
  convert(2, 4);
  // Without this check, a run in which the stop was never requested would show up only as puzzling
  // failures in the lines below.
  EXPECT_TRUE(stop.acted()) << "four tools never ran at once";
  EXPECT_EQ(fs::list_folder(folder, "*", fs::EntryKind::Files), std::vector<std::string>{});
  EXPECT_EQ(fs::list_folder(work.output_root, "Music_temp*", fs::EntryKind::Files), std::vector<std::string>{});
  // The four rows in work end as failed, and the fifth keeps an empty status because it was never
  // begun.
  EXPECT_EQ(column(kColStatus), (std::vector<std::string>{G("转换失败！"), G("转换失败！"), G("转换失败！"),
                                                           G("转换失败！"), ""}));
  EXPECT_FALSE(fs::exists(program_folder() + G("失败曲目.txt"))) << "a stopped row is no failure";
  EXPECT_EQ(dialogs.messages.size(), 1u) << "the final question still comes";
}

TEST_F(ConvertJobsE2E, ExtractionWithFourJobsSplitsEveryRowAsOneJobDoes) {
  source("a.wav", "5.1", 48000, kS24);
  source("b.flac", "stereo", 44100, kFlac);
  source("c.wav", "5.1", 96000, kS16);
  source("d.wav", "mono", 48000, kS16);
  source("e.flac", "5.1", 48000, kFlac);
  const std::string tracks = out(G("音轨/"));
  std::map<std::string, std::string> made[2];
  std::vector<std::string> statuses[2];
  for (int pass = 0; pass < 2; ++pass) {
    // The setting lives for one turn of the loop, so each pass extracts under its own number of
    // jobs.
    JobsSetting setting(pass == 0 ? 1 : 4);
    extract_tracks(ctx);
    // Emptying the folder matters here too, since extraction keeps a channel file that already
    // exists and the second pass would then meet names already taken.
    made[pass] = take_folder(tracks);
    statuses[pass] = column(kColStatus);
  }
  // One file for each channel, in row order: 6 for a.wav, 2 for b.flac, 6 for c.wav, 1 for d.wav
  // and 6 for e.flac, 21 in all.
  EXPECT_EQ(made[0].size(), 6u + 2 + 6 + 1 + 6);
  EXPECT_TRUE(made[0] == made[1]) << "the speaker files differ between 1 and 4 jobs";
  EXPECT_EQ(statuses[0], statuses[1]);
  EXPECT_EQ(statuses[1], std::vector<std::string>(5, G("提取完成！")));
}

}  // namespace
}  // namespace lum
