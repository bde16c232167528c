/*
 * Runs extract_tracks on the list model with scripted tools and checks the commands, the speaker
 * files and the row statuses. A checked row is probed by eac3to and, where that reports a CD WAV,
 * by Tranzcode as well; the second answer decides which of the two tools splits it. Both ways must
 * end in names like six.L.wav in the 音轨 folder, which is then opened. A stop is requested through
 * the runner, and its effect depends on whether a tool is at work at that moment.
 */
#include "convert/extract_tracks.h"

#include "convert_fixture.h"

namespace lum {
namespace {

using convert_test::CommandSandbox;
using convert_test::FakeTools;
using doubles::ScriptRunner;

struct ExtractTracks : ::testing::Test, CommandSandbox {
  ScriptRunner runner;
  FakeTools tools;
  CommandContext ctx{work, apps, command_running, list, panel, dialogs, shell, runner, ""};
  // Initialised after the sandbox base, whose out() it needs.
  std::string k = out(G("音轨/"));

  ExtractTracks() { runner.script = [this](const ToolCommand& c) { return tools(c); }; }
  std::string q(const std::string& p) const { return "\"" + p + "\""; }
};

TEST_F(ExtractTracks, EmptyListOnlyTellsTheUser) {
  extract_tracks(ctx);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("没有音乐文件，请添加！"));
  EXPECT_EQ(dialogs.messages[0].title, G("提示"));
  EXPECT_TRUE(shell.opened.empty());
}

TEST_F(ExtractTracks, OrdinaryAndDtswavSourcesEndInOneNamingScheme) {
  tools.eac3to_reports = {{"six.wav", convert_test::k51Report},
                          {"dtswav.wav", convert_test::kCdReport},
                          {"cd.wav", convert_test::kCdReport}};
  tools.tranzcode_reports = {{"dtswav.wav", convert_test::kDtswavTranzcode},
                             {"cd.wav", "FileType: PCM\r\nChannels: 2 [2.0]\r\n"}};
  add("six.wav");
  add("dtswav.wav");
  add("cd.wav");  // a candidate that Tranzcode finds stereo: split by eac3to
  int skip = add("skip.wav", "x", false);
  list.set_cell(skip, kColStatus, "old");
  fs::write_file(k + "notes.txt", "the user's");
  // Replaces the constructor's script, so the log has to be written here and the fake tools called
  // by hand. The log appears during the run and is swept, while notes.txt was there before.
  runner.script = [&](const ToolCommand& c) {
    fs::write_file(k + "eac3to log.txt", "log");  // what the tool leaves
    return tools(c);
  };

  extract_tracks(ctx);

  const std::string tools_folder = work.tools_folder();
  EXPECT_EQ(runner.texts(),
            (std::vector<std::string>{
                q(tools_folder + "eac3to.exe") + " " + q(music + "six.wav"),
                q(tools_folder + "eac3to.exe") + " " + q(music + "six.wav") + " " + q(k + "six.wavs"),
                q(tools_folder + "eac3to.exe") + " " + q(music + "dtswav.wav"),
                q(tools_folder + "tranzcode.exe") + " " + q(music + "dtswav.wav") + " /im",
                q(tools_folder + "tranzcode.exe") + " " + q(music + "dtswav.wav") + " " +
                    q(k + "dtswav.wav"),
                q(tools_folder + "eac3to.exe") + " " + q(music + "cd.wav"),
                q(tools_folder + "tranzcode.exe") + " " + q(music + "cd.wav") + " /im",
                q(tools_folder + "eac3to.exe") + " " + q(music + "cd.wav") + " " + q(k + "cd.wavs"),
            }));
  for (const char* t : {"six", "dtswav", "cd"})
    for (const char* c : {"L", "R", "SL", "SR", "C", "LFE"})
      EXPECT_TRUE(fs::exists(k + t + "." + c + ".wav")) << t << "." << c;
  // Tranzcode names its files dtswav-L.wav and so on, and extraction renames them to dtswav.L.wav;
  // a dash left over would mean a rename was missed.
  EXPECT_TRUE(fs::list_folder(k, "dtswav-*", fs::EntryKind::Files).empty());
  for (int row : {0, 1, 2}) EXPECT_EQ(list.cell(row, kColStatus), G("提取完成！"));
  EXPECT_EQ(list.cell(skip, kColStatus), "");
  // Unlike detection, extraction does not fill the stream columns.
  EXPECT_EQ(list.cell(0, kColChannels), "");
  EXPECT_FALSE(fs::exists(k + "eac3to log.txt"));
  EXPECT_EQ(read(k + "notes.txt"), "the user's");
  EXPECT_EQ(panel.texts[0], G("正提取 six 音轨数据……"));
  EXPECT_EQ(shell.opened, (std::vector<std::string>{k}));
  EXPECT_FALSE(panel.visible);
}

TEST_F(ExtractTracks, RenameKeepsAnEarlierFileOfTheSameName) {
  tools.eac3to_reports = {{"dtswav.wav", convert_test::kCdReport}};
  tools.tranzcode_reports = {{"dtswav.wav", convert_test::kDtswavTranzcode}};
  add("dtswav.wav");
  fs::write_file(k + "dtswav.C.wav", "earlier");
  extract_tracks(ctx);
  // The C file cannot be renamed without overwriting one from before, so it keeps Tranzcode's dash
  // name, while L, whose name is free, is renamed as usual.
  EXPECT_EQ(read(k + "dtswav.C.wav"), "earlier");
  EXPECT_EQ(read(k + "dtswav-C.wav"), "channel");
  EXPECT_EQ(read(k + "dtswav.L.wav"), "channel");
}

TEST_F(ExtractTracks, WhereNothingCanOpenTheFolderAMessageNamesIt) {
  add("a.wav");
  shell.can_open = false;
  extract_tracks(ctx);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("无法打开“") + k + G("”，请手动打开。"));
  EXPECT_EQ(shell.opened, (std::vector<std::string>{k}));
}

TEST_F(ExtractTracks, StopEndsAfterTheCurrentRow) {
  for (int i = 1; i <= 3; ++i) add("t" + std::to_string(i) + ".wav");
  panel.on_process_events = [&] {
    // The stop comes while the panel's events are handled and not from within a tool run, so t2 is
    // finished and t3 is not begun. The next test shows the other case.
    if (panel.text() == G("正提取 t2 音轨数据……")) runner.request_stop();
  };
  extract_tracks(ctx);
  EXPECT_EQ(list.cell(1, kColStatus), G("提取完成！"));
  EXPECT_EQ(list.cell(2, kColStatus), "");
  EXPECT_EQ(shell.opened.size(), 1u);
}

TEST_F(ExtractTracks, StopWhileAToolRunsKeepsNoneOfItsSpeakerFiles) {
  for (int i = 1; i <= 3; ++i) add("t" + std::to_string(i) + ".wav");
  runner.script = [&](const ToolCommand& c) {
    std::string printed = tools(c);
    // files.back() of the split is t2.wavs, which the probe's t2.wav does not contain, so the stop
    // falls into the split. The fake tool has already done its work by then, and its speaker files
    // must go again.
    if (text::contains(c.files.back(), "t2.wavs")) runner.request_stop();  // pressed while it ran
    return printed;
  };
  extract_tracks(ctx);
  EXPECT_EQ(list.cell(0, kColStatus), G("提取完成！"));
  EXPECT_EQ(read(k + "t1.L.wav"), "channel");
  EXPECT_EQ(list.cell(1, kColStatus), G("转换失败！"));
  for (const char* c : {"L", "R", "SL", "SR", "C", "LFE"})
    EXPECT_FALSE(fs::exists(k + "t2." + c + ".wav")) << c;
  EXPECT_EQ(read(music + "t2.wav"), "source");
  EXPECT_EQ(list.cell(2, kColStatus), "");
  EXPECT_EQ(shell.opened.size(), 1u);
}

}  // namespace
}  // namespace lum
