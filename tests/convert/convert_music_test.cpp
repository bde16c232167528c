// The conversion run on the list model, with the console tools played by a
// script that writes the files they would write.
#include "convert/convert_music.h"

#include "convert_fixture.h"

namespace lum {
namespace {

using convert_test::CommandSandbox;
using convert_test::FakeTools;
using convert_test::RecordingSurCode;
using doubles::ScriptRunner;

struct ConvertMusic : ::testing::Test, CommandSandbox {
  ScriptRunner runner;
  FakeTools tools;
  RecordingSurCode surcode;
  CommandContext ctx{state, list, panel, dialogs, shell, runner, ""};

  ConvertMusic() {
    ctx.program_folder = program_folder();
    surcode.output_root = state.output_root;
    runner.script = [this](const ToolCommand& c) { return tools(c); };
  }
  void convert(int target, bool replace = false) { convert_music(ctx, target, replace, surcode); }
  std::string eac3to() const { return "\"" + tools_folder() + "eac3to.exe\" "; }
  std::string tools_folder() const { return state.tools_folder(); }
  std::string q(const std::string& p) const { return "\"" + p + "\""; }
};

TEST_F(ConvertMusic, EmptyListOnlyTellsTheUser) {
  convert(9);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("请先添加音乐文件！"));
  EXPECT_EQ(dialogs.messages[0].title, G("提示"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(panel.shows, 0);
}

TEST_F(ConvertMusic, Mp3FromStereoWavMultichannelWavAndApe) {
  tools.eac3to_reports = {{"st.wav", "WAV, 2.0 channels, 0:00:01, 16 bits, 1536kbps, 48kHz"},
                          {"six.wav", convert_test::k51Report},
                          {"a.ape", "APE, 0:00:01, 16 bits, 44.1kHz"}};
  int st = add("st.wav", "stereo");
  int six = add("six.wav", "six");
  int skip = add("skip.wav", "skip", false);
  int ape = add("a.ape", "ape");
  list.set_cell(skip, kColStatus, "old");
  dialogs.message_answers = {MessageAnswer::Yes};

  convert(8);

  const std::string f = out("MP3/");
  const std::string lame = q(tools_folder() + "lame.exe") + " ";
  EXPECT_EQ(runner.texts(),
            (std::vector<std::string>{
                eac3to() + q(music + "st.wav"),
                lame + q(music + "st.wav") + " " + q(f + "st.mp3") + " -b320",
                eac3to() + q(music + "six.wav"),
                eac3to() + q(music + "six.wav") + " " + q(f + "six.wav") +
                    " -downStereo -resampleTo44100 -down16",
                lame + q(f + "six.wav") + " " + q(f + "six.mp3") + " -b320",
                eac3to() + q(music + "a.ape"),
                q(tools_folder() + "mac.exe") + " " + q(music + "a.ape") + " " +
                    q(f + "Music_temp.wav") + " -d",
                lame + q(f + "Music_temp.wav") + " " + q(f + "a.mp3") + " -b320",
            }));
  for (int row : {st, six, ape}) EXPECT_EQ(list.cell(row, kColStatus), G("转换成功！"));
  EXPECT_EQ(list.cell(skip, kColStatus), "");  // cleared at the start, then passed over
  EXPECT_EQ(list.cell(six, kColChannels), "5.1");
  EXPECT_EQ(list.cell(ape, kColChannels), "2.0");
  // The intermediate and the temporary WAV are gone; the sources are as they were.
  EXPECT_FALSE(fs::exists(f + "six.wav"));
  EXPECT_FALSE(fs::exists(f + "Music_temp.wav"));
  EXPECT_EQ(read(music + "st.wav"), "stereo");
  EXPECT_EQ(read(music + "six.wav"), "six");
  EXPECT_EQ(read(music + "a.ape"), "ape");

  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("转换为mp3格式完成,是否立即查看？"));
  EXPECT_EQ(dialogs.messages[0].title, "");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(shell.opened, (std::vector<std::string>{f}));
  EXPECT_FALSE(fs::exists(program_folder() + G("失败曲目.txt")));
  EXPECT_FALSE(panel.visible);
}

TEST_F(ConvertMusic, ProgressTextsOfOneTrack) {
  tools.eac3to_reports = {{"a.ape", "APE, 0:00:01, 16 bits, 44.1kHz"}};
  add("a.ape");
  convert(9);
  EXPECT_EQ(panel.texts, (std::vector<std::string>{
                             G("a：正在检测曲目编码信息……"), G("a：正在分析音轨数据……"),
                             G("a：正在转换为FLAC格式，请耐心等候……"), ""}));
}

TEST_F(ConvertMusic, AlreadyInFormIsCopiedUnchanged) {
  tools.eac3to_reports = {{"cd.wav", convert_test::kCdReport},
                          {"song.flac", "FLAC, 2.0 channels, 0:00:01, 16 bits, 44.1kHz"}};
  add("cd.wav", "cd bytes");
  add("song.flac", "flac bytes");
  convert(4);
  EXPECT_EQ(read(out("WAV(CD)/cd.wav")), "cd bytes");
  EXPECT_EQ(read(out("WAV(CD)/song.wav")), "made by eac3to.exe");
  runner.runs.clear();
  convert(9);
  EXPECT_EQ(read(out("FLAC/song.flac")), "flac bytes");
  EXPECT_EQ(read(out("FLAC/cd.flac")), "made by eac3to.exe");
}

TEST_F(ConvertMusic, ExistingOutputIsKeptUnlessReplacing) {
  tools.eac3to_reports = {{"a.wav", convert_test::k51Report}};
  int row = add("a.wav");
  fs::write_file(out("AC3(DVD)/a.ac3"), "earlier");

  convert(6);
  EXPECT_EQ(list.cell(row, kColStatus), G("已经存在！"));
  EXPECT_TRUE(runner.runs.empty());  // not even probed
  EXPECT_EQ(read(out("AC3(DVD)/a.ac3")), "earlier");
  EXPECT_FALSE(fs::exists(program_folder() + G("失败曲目.txt")));

  convert(6, true);
  EXPECT_EQ(list.cell(row, kColStatus), G("转换成功！"));
  EXPECT_EQ(read(out("AC3(DVD)/a.ac3")), "made by eac3to.exe");
}

TEST_F(ConvertMusic, ReplacingNeverDeletesTheSourceItself) {
  // A source kept in the target folder under the output's own name.
  std::string path = out("FLAC/a.flac");
  fs::write_file(path, "source");
  std::array<std::string, kMusicColumnCount> cells{};
  cells[kColPath] = path;
  list.set_checked(list.append_rows({cells}), true);
  convert(9, true);
  EXPECT_EQ(read(path), "source");
  EXPECT_EQ(list.cell(0, kColStatus), G("已经存在！"));
}

TEST_F(ConvertMusic, MusicOfOtherRowsIsNeverWrittenOntoOrDeleted) {
  // Unchecked rows whose files sit in the target folder under the names of
  // another track's intermediate and of the temporary WAV.
  tools.eac3to_reports = {{"six.flac", convert_test::k51Report}, {"a.ape", "APE, 0:00:01, 16 bits, 44.1kHz"}};
  add("six.flac");
  add("a.ape");
  const std::string mine = out("MP3/six.wav"), temp = out("MP3/Music_temp.wav");
  for (const std::string& path : {mine, temp}) {
    fs::write_file(path, "the user's music");
    std::array<std::string, kMusicColumnCount> cells{};
    cells[kColPath] = path;
    list.append_rows({cells});
  }

  convert(8);

  for (const std::string& path : {mine, temp}) EXPECT_EQ(read(path), "the user's music") << path;
  // Neither track was encoded from the other music in place of its own.
  EXPECT_EQ(list.cell(0, kColStatus), G("转换失败！"));
  EXPECT_EQ(list.cell(1, kColStatus), G("转换失败！"));
  for (const std::string& t : runner.texts()) EXPECT_EQ(t.find("lame.exe"), std::string::npos) << t;
}

TEST_F(ConvertMusic, FailedTracksAreListedBesideTheProgram) {
  tools.eac3to_reports = {{"a.wav", convert_test::k51Report}};
  tools.failing = {"bad.pcm", G("坏 歌.pcm")};
  add("bad.wav");
  add("a.wav");
  add(G("坏 歌.wav"));
  fs::write_file(program_folder() + G("失败曲目.txt"), "an older list that is much longer");

  convert(11);

  const std::string list_file = program_folder() + G("失败曲目.txt");
  EXPECT_EQ(read(list_file),
            G("下列曲目转换失败，原因可能是原文件编码错误，可尝试试重新转换或者用千千静听转为WAV后再试：") +
                "\r\n\r\n" + music + "bad.wav\r\n" + music + G("坏 歌.wav") + "\r\n");
  EXPECT_EQ(list.cell(0, kColStatus), G("转换失败！"));
  EXPECT_EQ(list.cell(1, kColStatus), G("转换成功！"));
  // The folder question (answered No), then the list is opened.
  EXPECT_EQ(shell.opened, (std::vector<std::string>{list_file}));
}

TEST_F(ConvertMusic, EmptyOutputCountsAsFailure) {
  add("a.wav");
  runner.script = [&](const ToolCommand& c) {
    if (c.files.size() == 2) fs::write_file(c.files[1], "");
    return std::string();
  };
  convert(10);
  EXPECT_EQ(list.cell(0, kColStatus), G("转换失败！"));
}

TEST_F(ConvertMusic, DtsCdTakesEachTracksOwnDtswavAnswer) {
  tools.eac3to_reports = {{"dtswav.wav", convert_test::kCdReport},
                          {"six.wav", convert_test::k51Report}};
  tools.tranzcode_reports = {{"dtswav.wav", convert_test::kDtswavTranzcode}};
  int dtswav = add("dtswav.wav", "dts in wav");
  int six = add("six.wav");

  convert(1);

  EXPECT_EQ(read(out("DTS(CD)/dtswav.wav")), "dts in wav");  // copied, never restored
  EXPECT_EQ(list.cell(dtswav, kColFormat), "dts");
  EXPECT_EQ(list.cell(dtswav, kColChannels), "5.1");
  EXPECT_EQ(surcode.calls, (std::vector<std::string>{"dts " + music + "six.wav six"}));
  EXPECT_EQ(list.cell(six, kColStatus), G("转换成功！"));
  EXPECT_EQ(dialogs.messages.back().text, G("转换为wav格式完成,是否立即查看？"));
}

TEST_F(ConvertMusic, SurCodeTargetsWithoutEncoderWarnAndFail) {
  state.app_path(AppKind::SurCodeMlp).clear();
  state.format_help_page = "https://help.example/formats";
  tools.eac3to_reports = {{"six.wav", "WAV, 5.1 channels, 0:00:01, 24 bits, 6912kbps, 44.1kHz"}};
  add("six.wav");
  UnavailableSurCodeEncoder none;
  convert_music(ctx, 3, false, none);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, G("不能转为mlp格式，请安装SurCode MLP Encoder编码器！"));
  EXPECT_EQ(list.cell(0, kColStatus), G("转换失败！"));
  EXPECT_TRUE(fs::exists(program_folder() + G("失败曲目.txt")));

  surcode.calls.clear();
  convert(3);
  EXPECT_EQ(surcode.calls, (std::vector<std::string>{"mlp " + music + "six.wav six 44100"}));
}

TEST_F(ConvertMusic, DtswavIsRestoredForOtherTargets) {
  tools.eac3to_reports = {{"dtswav.wav", convert_test::kCdReport}};
  tools.tranzcode_reports = {{"dtswav.wav", convert_test::kDtswavTranzcode}};
  add("dtswav.wav");
  convert(6);
  const std::string temp = out("AC3(DVD)/Music_temp.wav");
  EXPECT_EQ(runner.texts(),
            (std::vector<std::string>{
                eac3to() + q(music + "dtswav.wav"),
                q(tools_folder() + "tranzcode.exe") + " " + q(music + "dtswav.wav") + " /im",
                q(tools_folder() + "tranzcode.exe") + " " + q(music + "dtswav.wav") + " " + q(temp) +
                    " /mch",
                eac3to() + q(temp) + " " + q(out("AC3(DVD)/dtswav.ac3")) +
                    " -448 -resampleTo48000 -down6",
            }));
  EXPECT_EQ(panel.texts[2], G("dtswav：还原DTSWAV格式音轨数据，请耐心等候……"));
  EXPECT_FALSE(fs::exists(temp));
}

TEST_F(ConvertMusic, StopDuringThirdRowStillEndsTheRun) {
  for (int i = 1; i <= 5; ++i) add("t" + std::to_string(i) + ".wav");
  fs::write_file(out("FLAC/log.txt"), "x");
  runner.script = [&](const ToolCommand& c) {
    if (c.files.size() == 2 && text::contains(c.files[0], "t3.wav")) state.stop_requested = true;
    return tools(c);
  };
  tools.failing = {"t2.flac"};
  convert(9);
  for (int row : {0, 2}) EXPECT_EQ(list.cell(row, kColStatus), G("转换成功！"));
  for (int row : {3, 4}) EXPECT_EQ(list.cell(row, kColStatus), "");
  EXPECT_FALSE(fs::exists(out("FLAC/t4.flac")));
  EXPECT_FALSE(fs::exists(out("FLAC/log.txt")));
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(fs::exists(program_folder() + G("失败曲目.txt")));
  EXPECT_FALSE(panel.visible);
}

TEST_F(ConvertMusic, TextSweepStaysInTheEncodersFolders) {
  add("a.wav", "x", false);
  const std::vector<std::string> swept = {out("AC3(DVD)/eac3to log.txt"), out(G("音轨/a.txt")),
                                          out("MP3/x.TXT")};
  const std::vector<std::string> kept = {out(G("光盘/我的碟/曲目列表.txt")), out("notes.txt"),
                                         out("MP3/keep.wav")};
  fs::make_folder(out(G("光盘/我的碟/")));
  for (const auto& p : swept) fs::write_file(p, "log");
  for (const auto& p : kept) fs::write_file(p, "keep");
  convert(8);
  for (const auto& p : swept) EXPECT_FALSE(fs::exists(p)) << p;
  for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
}

TEST_F(ConvertMusic, RefusedWhileAnotherLongCommandRuns) {
  add("a.wav");
  list.set_cell(0, kColStatus, "busy");
  state.command_running = true;
  convert(9);
  EXPECT_TRUE(runner.runs.empty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(list.cell(0, kColStatus), "busy");
}

}  // namespace
}  // namespace lum
