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

// The sandbox is a base class, so its list, panel, dialogs, shell and folders exist before the
// members below are built and can be handed to ctx. Tests set up the tools and the list first and
// then call convert, which returns when the run is over, so results can be checked right after it.
struct ConvertMusic : ::testing::Test, CommandSandbox {
  ScriptRunner runner;
  FakeTools tools;
  RecordingSurCode surcode;
  // Tests empty an app path, set command_running or change can_open after this line and expect the
  // run to notice, so ctx has to refer to these objects and not hold copies. The last value, the
  // program folder, is filled in by the constructor.
  CommandContext ctx{work, apps, command_running, list, panel, dialogs, shell, runner, ""};

  ConvertMusic() {
    ctx.program_folder = program_folder();
    surcode.output_root = work.output_root;
    // The script reaches the tools member through this, so reports and failing names that a test
    // sets after construction still count. A test that assigns its own runner.script takes the
    // fake tools out of play unless it calls tools(c) itself.
    runner.script = [this](const ToolCommand& c) { return tools(c); };
  }
  void convert(int target, bool replace = false) {
    convert_music(ctx, target, [replace] { return replace; }, surcode);
  }
  std::string eac3to() const { return "\"" + tools_folder() + "eac3to.exe\" "; }
  std::string tools_folder() const { return work.tools_folder(); }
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

// Three routes to one MP3. The stereo WAV goes straight to lame.exe, the 5.1 WAV is first mixed
// down by eac3to into a WAV in the MP3 folder, and the APE is first decoded by mac.exe into
// Music_temp.wav. Each track's commands begin with a probe, eac3to run on the source alone, whose
// printed report gives the channel count.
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
  // six.wav exists twice during the run, as the source in the music folder and as the mixed-down
  // intermediate in the MP3 folder. The clean-up must remove the second one alone.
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
  // The texts begin with the track's name without its extension, so a.ape gives "a". The last
  // entry is empty because the run clears the text when it is done.
  EXPECT_EQ(panel.texts, (std::vector<std::string>{
                             G("a：正在检测曲目编码信息……"), G("a：正在分析音轨数据……"),
                             G("a：正在转换为FLAC格式，请耐心等候……"), ""}));
}

// A source that already has the target's form is copied byte for byte and not encoded again. The
// fake tools write "made by" and their own name, so the content tells the two ways apart: for
// target 4 cd.wav keeps "cd bytes" while song.flac is encoded, and for target 9 it is the other
// way round.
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

// Source and output are the same path here. Replacing gives up the old output, which in this case
// would destroy the music itself, so the row has to count as already there even with replace on.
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
  // The names are those of outputs, not sources, so bad.wav and 坏 歌.wav fail for target 11 while
  // a.wav between them succeeds. A failure must not end the run, and the failure list keeps the
  // order of the rows.
  tools.failing = {"bad.pcm", G("坏 歌.pcm")};
  add("bad.wav");
  add("a.wav");
  add(G("坏 歌.wav"));
  fs::write_file(program_folder() + G("失败曲目.txt"), "an older list that is much longer");

  convert(11);

  const std::string list_file = program_folder() + G("失败曲目.txt");
  // Comparing the whole file shows that the older text is replaced and not added to. Each path
  // stands on its own CRLF-ended line below the heading.
  EXPECT_EQ(read(list_file),
            G("下列曲目转换失败，原因可能是原文件编码错误，可尝试试重新转换或者用千千静听转为WAV后再试：") +
                "\r\n\r\n" + music + "bad.wav\r\n" + music + G("坏 歌.wav") + "\r\n");
  EXPECT_EQ(list.cell(0, kColStatus), G("转换失败！"));
  EXPECT_EQ(list.cell(1, kColStatus), G("转换成功！"));
  // The folder question (answered No), then the list is opened.
  EXPECT_EQ(shell.opened, (std::vector<std::string>{list_file}));
}

// Three messages are due in order: the closing question, one for the folder and one for the
// failure list. The shell double notes an attempt even when it cannot open anything, so both paths
// are in opened.
TEST_F(ConvertMusic, WhereNothingCanOpenTheFolderOrTheListAMessageNamesEach) {
  add("a.wav");
  tools.failing = {"a.flac"};
  shell.can_open = false;
  dialogs.message_answers = {MessageAnswer::Yes};
  convert(9);
  const std::string list_file = program_folder() + G("失败曲目.txt");
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[1].text, G("无法打开“") + out("FLAC/") + G("”，请手动打开。"));
  EXPECT_EQ(dialogs.messages[2].text, G("无法打开“") + list_file + G("”，请手动打开。"));
  for (int i : {1, 2}) {
    EXPECT_EQ(dialogs.messages[i].title, G("提示"));
    EXPECT_EQ(dialogs.messages[i].buttons, MessageButtons::Ok);
  }
  EXPECT_EQ(shell.opened, (std::vector<std::string>{out("FLAC/"), list_file}));
}

// The list is not empty, so the run goes through its start and its end with no row converted in
// between. With no failure in this run, the list file from an earlier one is neither rewritten nor
// deleted.
TEST_F(ConvertMusic, EveryRowUncheckedStillAsksAndLeavesAnOldFailureListAlone) {
  add("a.wav", "x", false);
  add("b.wav", "x", false);
  const std::string list_file = program_folder() + G("失败曲目.txt");
  fs::write_file(list_file, "an older list");
  dialogs.message_answers = {MessageAnswer::Yes};
  convert(9);
  EXPECT_TRUE(runner.runs.empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("转换为flac格式完成,是否立即查看？"));
  EXPECT_EQ(shell.opened, (std::vector<std::string>{out("FLAC/")}));
  EXPECT_EQ(read(list_file), "an older list");
}

TEST_F(ConvertMusic, EmptyOutputCountsAsFailure) {
  add("a.wav");
  runner.script = [&](const ToolCommand& c) {
    // Two files mean a source and an output; the probe has one and must not write. The output
    // exists afterwards but has no bytes, and that is what makes the track fail.
    if (c.files.size() == 2) fs::write_file(c.files[1], "");
    return std::string();
  };
  convert(10);
  EXPECT_EQ(list.cell(0, kColStatus), G("转换失败！"));
  // The empty file goes: the next run converts the track instead of finding
  // it "already there".
  runner.script = [&](const ToolCommand& c) {
    if (c.files.size() == 2) fs::write_file(c.files[1], "pcm");
    return std::string();
  };
  convert(10);
  EXPECT_EQ(list.cell(0, kColStatus), G("转换成功！"));
}

TEST_F(ConvertMusic, AToolThatWasKilledOrFailedFailsItsTrackWhateverItLeft) {
  // Each tool writes its output in full, then ends as the case says: the
  // output is still not the track.
  struct Case {
    const char* name;
    int target;
    const char* dying_tool;  // the step that ends badly
    ToolEnd end;
    const char* output;
  };
  // The cases cover a kill, a non-zero exit, a bad end in the second of two steps, one in the
  // decoding before the encoder, and ToolEnd{} for a tool that did not start. In the ape decode
  // case mac.exe makes just the temporary WAV, yet b.flac must not appear, so a bad early step
  // fails the track too.
  const Case cases[] = {
      {"flac killed", 9, "eac3to.exe", ToolEnd::signalled(9), "FLAC/a.flac"},
      {"flac exit 1", 9, "eac3to.exe", ToolEnd::exited(1), "FLAC/a.flac"},
      {"mp3 second step", 8, "lame.exe", ToolEnd::signalled(15), "MP3/a.mp3"},
      {"ape decode", 9, "mac.exe", ToolEnd::exited(1), "FLAC/b.flac"},
      {"not started", 7, "mac.exe", ToolEnd{}, "APE/a.ape"},
  };
  tools.eac3to_reports = {{"a.wav", convert_test::k51Report}};
  add("a.wav");
  add("b.ape");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // eac3to.exe is probe and encoder in one. Without the exception for commands with a single
    // file, the flac cases would already end badly at the probe, and the encoding step would not
    // be what is tested.
    runner.ending = [&](const ToolCommand& cmd) {
      bool probe = cmd.files.size() == 1;
      return !probe && FakeTools::file_name(cmd.program) == c.dying_tool ? c.end
                                                                          : ToolEnd::exited(0);
    };
    convert(c.target, true);
    // Picks the row by the output's name: FLAC/b.flac contains "b." and gives row 1, the b.ape
    // source, while the outputs named a give row 0.
    const int row = text::contains(c.output, "b.") ? 1 : 0;
    EXPECT_EQ(list.cell(row, kColStatus), G("转换失败！"));
    EXPECT_FALSE(fs::exists(out(c.output)));
    EXPECT_TRUE(text::contains(read(program_folder() + G("失败曲目.txt")),
                               list.cell(row, kColPath) + "\r\n"));
  }
}

// The first row holds DTS inside a CD WAV, which is already what target 1 makes, so it is copied;
// the second is ordinary 5.1 and goes to the encoder. The answer about DTS belongs to one track:
// carried over from dtswav.wav, it would make six.wav be copied too.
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
  // An entry is the kind of encoding, the source path and the base name of the output; for MLP a
  // sample rate follows.
  EXPECT_EQ(surcode.calls, (std::vector<std::string>{"dts " + music + "six.wav six"}));
  EXPECT_EQ(list.cell(six, kColStatus), G("转换成功！"));
  EXPECT_EQ(dialogs.messages.back().text, G("转换为wav格式完成,是否立即查看？"));
}

TEST_F(ConvertMusic, DtsCdFromAStereoCdWavThatHoldsNoDtsGoesToSurCode) {
  // eac3to gives the same report here as for a WAV that holds DTS, so Tranzcode's answer decides.
  // It says PCM, and a mere copy would put plain audio where DTS is expected.
  tools.eac3to_reports = {{"cd.wav", convert_test::kCdReport}};
  tools.tranzcode_reports = {{"cd.wav", "FileType: PCM\r\nChannels: 2 [2.0]\r\n"}};
  add("cd.wav", "plain cd audio");
  convert(1);
  const std::string tranzcode = q(tools_folder() + "tranzcode.exe") + " " + q(music + "cd.wav");
  EXPECT_EQ(runner.texts(), (std::vector<std::string>{eac3to() + q(music + "cd.wav"),
                                                      tranzcode + " /im"}));
  EXPECT_EQ(surcode.calls, (std::vector<std::string>{"dts " + music + "cd.wav cd"}));
  EXPECT_EQ(list.cell(0, kColStatus), G("转换成功！"));
  EXPECT_EQ(read(out("DTS(CD)/cd.wav")), "dtscd");  // encoded, not copied
}

TEST_F(ConvertMusic, SurCodeTargetsWithoutEncoderWarnAndFail) {
  apps.path(AppKind::SurCodeMlp).clear();
  apps.install_help_page = "https://help.example/formats";
  tools.eac3to_reports = {{"six.wav", "WAV, 5.1 channels, 0:00:01, 24 bits, 6912kbps, 44.1kHz"}};
  add("six.wav");
  UnavailableSurCodeEncoder none;
  convert_music(ctx, 3, [] { return false; }, none);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, G("不能转为mlp格式，请安装SurCode MLP Encoder编码器！"));
  EXPECT_EQ(list.cell(0, kColStatus), G("转换失败！"));
  EXPECT_TRUE(fs::exists(program_folder() + G("失败曲目.txt")));

  surcode.calls.clear();
  // The SurCodeMlp path is still empty, yet the encoder passed in is called, so the call depends
  // on that object and not on the path. The rate 44100 comes from the "44.1kHz" in the report.
  convert(3);
  EXPECT_EQ(surcode.calls, (std::vector<std::string>{"mlp " + music + "six.wav six 44100"}));
}

TEST_F(ConvertMusic, DtswavIsRestoredForOtherTargets) {
  tools.eac3to_reports = {{"dtswav.wav", convert_test::kCdReport}};
  tools.tranzcode_reports = {{"dtswav.wav", convert_test::kDtswavTranzcode}};
  add("dtswav.wav");
  convert(6);
  const std::string temp = out("AC3(DVD)/Music_temp.wav");
  // The DTS has to be unpacked before it can be encoded: the /mch run writes the multichannel WAV
  // to Music_temp.wav, then eac3to reads that file. The output is still named after the source,
  // dtswav.ac3, and not after the temporary.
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

TEST_F(ConvertMusic, DtswavToMp3AndApeCountsTheChannelsTranzcodeFound) {
  // eac3to sees a stereo CD WAV; Tranzcode finds 5.1 DTS in it, so the
  // restored WAV is multichannel and must go through the stereo step first.
  struct Case {
    int target;
    const char* folder;
    const char* encoder;
    const char* extension;
    const char* options;
  };
  const Case cases[] = {{8, "MP3/", "lame.exe", "mp3", " -b320"},
                        {7, "APE/", "mac.exe", "ape", " -c3000"}};
  tools.eac3to_reports = {{"dtswav.wav", convert_test::kCdReport}};
  tools.tranzcode_reports = {{"dtswav.wav", convert_test::kDtswavTranzcode}};
  add("dtswav.wav");
  for (const auto& c : cases) {
    // The runs of the first case are dropped so that texts() shows this case alone. The two
    // outputs lie in different folders, so the second conversion does not find the first one's
    // result in its way.
    runner.runs.clear();
    convert(c.target);
    const std::string f = out(c.folder), temp = f + "Music_temp.wav";
    const std::string t = q(tools_folder() + "tranzcode.exe") + " " + q(music + "dtswav.wav");
    EXPECT_EQ(runner.texts(),
              (std::vector<std::string>{
                  eac3to() + q(music + "dtswav.wav"),
                  t + " /im",
                  t + " " + q(temp) + " /mch",
                  eac3to() + q(temp) + " " + q(f + "dtswav.wav") +
                      " -downStereo -resampleTo44100 -down16",
                  q(tools_folder() + c.encoder) + " " + q(f + "dtswav.wav") + " " +
                      q(f + "dtswav." + c.extension) + c.options,
              }))
        << c.folder;
    EXPECT_EQ(list.cell(0, kColStatus), G("转换成功！")) << c.folder;
  }
}

TEST_F(ConvertMusic, StopDuringThirdRowEndsItsToolAndTheRun) {
  for (int i = 1; i <= 5; ++i) add("t" + std::to_string(i) + ".wav");
  runner.script = [&](const ToolCommand& c) {
    fs::write_file(out("FLAC/log.txt"), "x");
    // The probe of t3.wav also has that path as files[0]; the two-file condition holds the stop
    // back until the encoding. tools(c) still runs afterwards, and whatever it writes for t3 has
    // to be dropped by the run.
    if (c.files.size() == 2 && text::contains(c.files[0], "t3.wav")) runner.request_stop();
    return tools(c);
  };
  // t2 fails by itself before the stop. That is why a failure list exists at the end of this test,
  // whereas a stopped track alone would not be listed.
  tools.failing = {"t2.flac"};
  convert(9);
  EXPECT_EQ(list.cell(0, kColStatus), G("转换成功！"));
  // The stopped tool's half-written output is not kept.
  EXPECT_EQ(list.cell(2, kColStatus), G("转换失败！"));
  EXPECT_FALSE(fs::exists(out("FLAC/t3.flac")));
  EXPECT_EQ(read(music + "t3.wav"), "source");
  for (int row : {3, 4}) EXPECT_EQ(list.cell(row, kColStatus), "");
  EXPECT_FALSE(fs::exists(out("FLAC/t4.flac")));
  EXPECT_FALSE(fs::exists(out("FLAC/log.txt")));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // A stop is called a stop, not a finished run.
  EXPECT_EQ(dialogs.messages[0].text,
            G("已停止转换为flac格式，未完成的曲目没有保留，是否查看已转换的文件？"));
  EXPECT_TRUE(fs::exists(program_folder() + G("失败曲目.txt")));
  EXPECT_FALSE(panel.visible);
}

TEST_F(ConvertMusic, PanelFollowsTheCheckedRowsAndTheToolsProgress) {
  add("a.wav");
  add("b.wav", "source", false);
  add("c.wav");
  runner.script = [&](const ToolCommand& c) {
    if (c.files.size() == 2 && runner.listener) {
      runner.listener(40);
      runner.listener(100);
    }
    return tools(c);
  };
  dialogs.message_answers = {MessageAnswer::No};
  convert(9);
  using Start = testing::RecordingWorkPanel::RowStart;
  // A start is the row in the list, its position among the checked rows and how many of those
  // there are. c.wav is list row 2 but the second of 2, since the unchecked b.wav is not counted.
  EXPECT_EQ(panel.rows, (std::vector<Start>{{0, 1, 2}, {2, 2, 2}}));
  // The bar shows the whole run: rows done plus the part of the row in work.
  EXPECT_EQ(panel.progress, (std::vector<int>{20, 50, 50, 50, 70, 100, 100}));
  EXPECT_FALSE(runner.listener) << "the progress feed ends with the command";
}

TEST_F(ConvertMusic, StopInATracksSecondStepKeepsNothingOfTheTrack) {
  tools.eac3to_reports = {{"six.wav", convert_test::k51Report}};
  add("six.wav");
  add("next.wav");
  runner.script = [&](const ToolCommand& c) {
    // The fake tool has done its work before the stop is requested, so the MP3 and the mixed-down
    // WAV are both there to be cleaned up.
    std::string printed = tools(c);
    if (text::contains(c.program, "lame.exe")) runner.request_stop();  // pressed while lame ran
    return printed;
  };
  dialogs.message_answers = {MessageAnswer::No};
  convert(8);
  EXPECT_EQ(list.cell(0, kColStatus), G("转换失败！"));
  EXPECT_EQ(list.cell(1, kColStatus), "");
  EXPECT_EQ(fs::list_folder(out("MP3/"), "*", fs::EntryKind::Files), std::vector<std::string>{})
      << "neither the MP3 nor the stereo intermediate is kept";
  EXPECT_EQ(read(music + "six.wav"), "source");
  // A stopped track is no fault of its source: it is not listed as failed.
  EXPECT_FALSE(fs::exists(program_folder() + G("失败曲目.txt")));
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

// The SurCode applications run outside the tool runner: 停止 pressed while
// one encodes ends the run the same way, and whatever it wrote is dropped.
TEST_F(ConvertMusic, StopWhileSurCodeEncodesKeepsNothingOfTheTrack) {
  struct Case {
    int target;
    const char* output;
  } cases[] = {{1, "DTS(CD)/six.wav"}, {3, "MLP(DVD-Audio)/six.mlp"}};
  for (const auto& c : cases) {
    // Both cases share one fixture. Emptying the list makes six.wav row 0 and next.wav row 1
    // again, and clearing the calls lets the count of 1 below show that next.wav did not reach the
    // encoder.
    list.clear();
    surcode.calls.clear();
    dialogs.messages.clear();
    fs::remove_file(program_folder() + G("失败曲目.txt"));
    tools.eac3to_reports = {{"six.wav", convert_test::k51Report}};
    add("six.wav");
    add("next.wav");
    // The hook requests the stop in the middle of the encoder's call, where no tool run is there
    // to be ended, so the run has to look at the request after that call as well.
    surcode.while_encoding = [&] { runner.request_stop(); };
    dialogs.message_answers = {MessageAnswer::No};
    convert(c.target);
    EXPECT_EQ(surcode.calls.size(), 1u) << c.output;
    EXPECT_EQ(list.cell(0, kColStatus), G("转换失败！")) << c.output;
    EXPECT_EQ(list.cell(1, kColStatus), "") << c.output;
    EXPECT_FALSE(fs::exists(out(c.output))) << c.output;
    EXPECT_FALSE(fs::exists(program_folder() + G("失败曲目.txt"))) << c.output;
  }
}

TEST_F(ConvertMusic, TextSweepTakesOnlyWhatAppearedInTheEncodersFoldersDuringTheRun) {
  add("a.wav");
  // Text files that appear while the tools run, in and out of the encoders' folders.
  const std::vector<std::string> swept = {out("AC3(DVD)/eac3to log.txt"), out(G("音轨/a.txt")),
                                          out("MP3/x.TXT")};
  const std::vector<std::string> kept = {out(G("光盘/我的碟/曲目列表.txt")), out("notes.txt"),
                                         out("MP3/keep.wav")};
  // The user's own, there before the run.
  const std::vector<std::string> users = {out("FLAC/readme.txt"), out(G("音轨/notes.txt")),
                                          out("MP3/y.TXT")};
  fs::make_folder(out(G("光盘/我的碟/")));
  // Written before convert so that the run finds them there at its start; that is what tells them
  // apart from the swept files beside them.
  for (const auto& p : users) fs::write_file(p, "mine");
  runner.script = [&](const ToolCommand& c) {
    for (const auto& p : swept) fs::write_file(p, "log");
    for (const auto& p : kept) fs::write_file(p, "keep");
    return tools(c);
  };
  convert(8);
  for (const auto& p : swept) EXPECT_FALSE(fs::exists(p)) << p;
  for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  for (const auto& p : users) EXPECT_EQ(read(p), "mine") << p;
}

TEST_F(ConvertMusic, ReplaceIsAskedForEachRowAsItIsConverted) {
  tools.eac3to_reports = {{"a.wav", convert_test::k51Report}, {"b.wav", convert_test::k51Report}};
  add("a.wav");
  add("skip.wav", "x", false);
  add("b.wav");
  for (const char* name : {"a.flac", "b.flac"}) fs::write_file(out("FLAC/") + name, "earlier");
  // The box is ticked while the first row is under way.
  const std::vector<bool> answers = {false, true};  // .at: asked once per checked row
  size_t asked = 0;
  // The first checked row gets false and keeps a.flac; c is not involved, and b.wav gets true, so
  // b.flac is replaced. at() throws on a third question, so asking about the unchecked skip.wav as
  // well would fail the test.
  convert_music(ctx, 9, [&] { return answers.at(asked++); }, surcode);
  EXPECT_EQ(list.cell(0, kColStatus), G("已经存在！"));
  EXPECT_EQ(read(out("FLAC/a.flac")), "earlier");
  EXPECT_EQ(list.cell(2, kColStatus), G("转换成功！"));
  EXPECT_EQ(read(out("FLAC/b.flac")), "made by eac3to.exe");
}

TEST_F(ConvertMusic, RefusedWhileAnotherLongCommandRuns) {
  add("a.wav");
  list.set_cell(0, kColStatus, "busy");
  command_running = true;
  convert(9);
  EXPECT_TRUE(runner.runs.empty());
  EXPECT_TRUE(dialogs.messages.empty());
  // A run that goes ahead clears the statuses first, so "busy" still standing here shows that the
  // refusal comes before the list is touched.
  EXPECT_EQ(list.cell(0, kColStatus), "busy");
}

}  // namespace
}  // namespace lum
