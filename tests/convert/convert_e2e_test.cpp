// Conversion and extraction with the real tool stand-ins on tiny files made
// at test time. Every test also checks that no source file was changed.
#include <gtest/gtest.h>

#include <map>

#include "convert/convert_music.h"
#include "convert/extract_tracks.h"
#include "convert_fixture.h"
#include "core/paths.h"
#include "core/tool_runner.h"
#include "support/media_fixtures.h"

namespace lum {
namespace {

using convert_test::CommandSandbox;
using convert_test::RecordingSurCode;

// The order of declaration matters: the sandbox base is built first, then real, then runner that
// wraps it, and ctx last because it is given all of these. ctx starts with an empty program
// folder, which SetUp fills in before a test body runs.
struct ConvertE2E : ::testing::Test, CommandSandbox {
  ToolRunner real;
  doubles::HookedRunner runner{real};
  CommandContext ctx{work, apps, command_running, list, panel, dialogs, shell, runner, ""};
  UnavailableSurCodeEncoder surcode;
  std::map<std::string, std::string> sources;  // path -> bytes before the run

  void SetUp() override {
    ctx.program_folder = program_folder();
    ASSERT_TRUE(media::link_tool_stand_ins(work.tools_folder())) << "build lumarest_tools";
  }
  void TearDown() override {
    // read() gives "<missing>" when it gets no content, so a source that was deleted or moved
    // fails this comparison just as an altered one does.
    for (const auto& [path, bytes] : sources) EXPECT_EQ(read(path), bytes) << "source changed: " << path;
  }
  // A generated source file in the list (checked).
  std::string source(const std::string& name, const std::string& layout, int rate,
                     const QStringList& codec) {
    std::string path = music + name;
    EXPECT_TRUE(media::make_tone(path, layout, rate, codec)) << name;
    // This has to come after make_tone, because add_existing takes the file's present bytes as the
    // reference that TearDown compares with.
    add_existing(path);
    return path;
  }
  void add_existing(const std::string& path) {
    sources[path] = read(path);
    // Only path and format are filled in. The other cells start empty, so a status or channel text
    // found later was put there by the command under test.
    std::array<std::string, kMusicColumnCount> cells{};
    cells[kColPath] = path;
    cells[kColFormat] = extension_of(path);
    list.set_checked(list.append_rows({cells}), true);
  }
  void convert(int target, bool replace = false) {
    convert_music(ctx, target, [replace] { return replace; }, surcode);
  }
  // Searches the commands that went through runner. A needle may be any part of a command line, so
  // callers include the quotes and neighbouring arguments to pin down which file went where.
  // Commands run directly on real are not found here.
  bool ran(const std::string& needle) const {
    for (const auto& t : runner.texts)
      if (text::contains(t, needle)) return true;
    return false;
  }
};

const QStringList kS16{"-c:a", "pcm_s16le"};
const QStringList kS24{"-c:a", "pcm_s24le"};

TEST_F(ConvertE2E, EachConsoleTargetMakesItsForm) {
  struct {
    int target;
    const char* output;
    const char* summary;  // codec x rate x channels; empty: raw, checked by size only
  } cases[] = {
      {2, "DTS(DVD)/six.dts", "dtsx48000x6"},   {4, "WAV(CD)/six.wav", "pcm_s16lex44100x2"},
      {6, "AC3(DVD)/six.ac3", "ac3x48000x6"},   {7, "APE/six.ape", "apex44100x2"},
      {8, "MP3/six.mp3", "mp3x44100x2"},        {9, "FLAC/six.flac", "flacx48000x6"},
      {10, "M4A/six.m4a", "aacx48000x6"},       {11, "PCM/six.pcm", ""},
  };
  // One 24-bit 5.1 source at 48 kHz serves every target, so the summaries show what each target
  // changes: WAV(CD), APE and MP3 come out as 44100 Hz stereo, while FLAC and M4A keep 48000 Hz
  // and six channels.
  source("six.wav", "5.1", 48000, kS24);
  for (const auto& c : cases) {
    convert(c.target);
    const std::string out_path = out(c.output);
    EXPECT_EQ(list.cell(0, kColStatus), G("转换成功！")) << c.output;
    EXPECT_GT(fs::size_of(out_path), 0) << c.output;
    if (*c.summary) {
      EXPECT_EQ(media::stream_summary(out_path), c.summary) << c.output;
    }
  }
  // A 24-bit 48 kHz WAV is already in form for WAV(DVD).
  convert(5);
  EXPECT_EQ(read(out("WAV(DVD)/six.wav")), read(music + "six.wav"));
  // The stereo intermediates of APE and MP3 are gone.
  EXPECT_FALSE(fs::exists(out("APE/six.wav")));
  EXPECT_FALSE(fs::exists(out("MP3/six.wav")));
  // The missing file alone would also fit a run that never made an intermediate. This command
  // shows that it was made first, and with which reductions.
  EXPECT_TRUE(ran("\"" + out("MP3/six.wav") + "\" -downStereo -resampleTo44100 -down16"));
}

TEST_F(ConvertE2E, WavTargetsCopyWhatIsInFormAndResampleTheRest) {
  // The three sources take different routes. cd.wav is in form for target 4 and dvd.wav for target
  // 5, so those are copied byte for byte. For target 5 the 44.1 kHz file goes up to 48000, and the
  // 96 kHz FLAC becomes a WAV that stays at 96000.
  source("cd.wav", "stereo", 44100, kS16);
  source("dvd.wav", "stereo", 48000, kS16);
  source("hi.flac", "5.1", 96000, {"-c:a", "flac", "-sample_fmt", "s32"});
  convert(4);
  EXPECT_EQ(read(out("WAV(CD)/cd.wav")), read(music + "cd.wav"));
  convert(5);
  EXPECT_EQ(read(out("WAV(DVD)/dvd.wav")), read(music + "dvd.wav"));
  EXPECT_EQ(media::stream_summary(out("WAV(DVD)/cd.wav")), "pcm_s16lex48000x2");
  // The codec is left out of the comparison, so this pins the rate and channel count but not the
  // sample format.
  EXPECT_TRUE(text::contains(media::stream_summary(out("WAV(DVD)/hi.wav")), "x96000x6"));
  EXPECT_TRUE(ran("\"" + out("WAV(DVD)/cd.wav") + "\" -resampleTo48000"));
  EXPECT_TRUE(ran("\"" + out("WAV(DVD)/hi.wav") + "\" -resampleTo96000"));
}

TEST_F(ConvertE2E, StereoWavNeedsNoIntermediateAndApeGoesThroughTheTempWav) {
  source("st.wav", "stereo", 44100, kS16);
  const std::string wav = music + "a.wav", ape = music + "a.ape";
  ASSERT_TRUE(media::make_tone(wav, "stereo", 44100, kS16));
  // The APE file is made through real rather than runner, which keeps this command out of
  // runner.texts and out of the count of six below. a.wav is only raw material and never becomes a
  // row.
  real.run({work.tools_folder() + "mac.exe", {wav, ape}, " -c3000"}, false);
  add_existing(ape);
  convert(8);
  // The decoded APE goes to a fixed temporary name in the target's folder, unlike the stereo
  // intermediates, which carry the track's own name.
  const std::string temp = out("MP3/Music_temp.wav");
  // CD WAV: probe, DTSWAV check, LAME. APE: probe, decode, LAME.
  EXPECT_EQ(runner.texts.size(), 6u);
  EXPECT_TRUE(ran("lame.exe\" \"" + music + "st.wav\" \"" + out("MP3/st.mp3") + "\" -b320"));
  EXPECT_TRUE(ran("mac.exe\" \"" + ape + "\" \"" + temp + "\" -d"));
  EXPECT_TRUE(ran("lame.exe\" \"" + temp + "\" \"" + out("MP3/a.mp3") + "\" -b320"));
  EXPECT_EQ(media::stream_summary(out("MP3/a.mp3")), "mp3x44100x2");
  EXPECT_FALSE(fs::exists(temp));
}

TEST_F(ConvertE2E, DtswavIsRestoredThroughTranzcodeFirst) {
  const std::string path = music + "dtswav.wav";
  ASSERT_TRUE(media::make_dtswav(path));
  add_existing(path);
  convert(6);
  EXPECT_TRUE(ran("tranzcode.exe\" \"" + path + "\" \"" + out("AC3(DVD)/Music_temp.wav") + "\" /mch"));
  EXPECT_EQ(media::stream_summary(out("AC3(DVD)/dtswav.ac3")), "ac3x48000x6");
  // The row began as "wav", taken from the file's extension, with no channel text. The conversion
  // replaces both with what it found inside the file.
  EXPECT_EQ(list.cell(0, kColFormat), "dts");
  EXPECT_EQ(list.cell(0, kColChannels), "5.1");
  EXPECT_FALSE(fs::exists(out("AC3(DVD)/Music_temp.wav")));

  // For DTS(CD) the DTSWAV file is already in form: copied as it is.
  convert(1);
  EXPECT_EQ(read(out("DTS(CD)/dtswav.wav")), read(path));
}

TEST_F(ConvertE2E, ExistingOutputKeptFailuresListedStopEndsTheRunningTrack) {
  source("t1.wav", "stereo", 48000, kS16);
  const std::string bad = music + G("坏 文件.wav");
  // 4000 bytes of the letter Z hold no WAV header, so the tools have nothing to convert. The name
  // has a space and Chinese characters, and must come out unchanged in the failure list.
  fs::write_file(bad, std::string(4000, '\x5a'));
  add_existing(bad);
  for (int i = 3; i <= 5; ++i) source("t" + std::to_string(i) + ".wav", "stereo", 48000, kS16);
  fs::write_file(out("FLAC/t1.flac"), "earlier");
  // A probe names one file and an encode names two, so this condition picks the encode of t3.wav
  // and not its probe. The stop is thus requested with the track begun but not yet finished.
  runner.after = [&](const ToolCommand& c) {
    if (c.files.size() == 2 && c.files[0] == music + "t3.wav") runner.request_stop();
  };
  dialogs.message_answers = {MessageAnswer::Yes};

  convert(9);

  EXPECT_EQ(list.cell(0, kColStatus), G("已经存在！"));
  // convert() passes replace as false by default, so the earlier file has to keep its bytes.
  EXPECT_EQ(read(out("FLAC/t1.flac")), "earlier");
  EXPECT_EQ(list.cell(1, kColStatus), G("转换失败！"));
  // Stopped while its encoder ran: the track is not kept.
  EXPECT_EQ(list.cell(2, kColStatus), G("转换失败！"));
  EXPECT_FALSE(fs::exists(out("FLAC/t3.flac")));
  // An empty status shows that the row after the stopped one was never begun.
  EXPECT_EQ(list.cell(3, kColStatus), "");
  EXPECT_FALSE(fs::exists(out("FLAC/t4.flac")));
  const std::string failures = program_folder() + G("失败曲目.txt");
  // Only the broken file is listed. t3.wav also shows as failed, but it was stopped and does not
  // belong here.
  EXPECT_EQ(read(failures),
            G("下列曲目转换失败，原因可能是原文件编码错误，可尝试试重新转换或者用千千静听转为WAV后再试：") +
                "\r\n\r\n" + bad + "\r\n");
  EXPECT_EQ(shell.opened, (std::vector<std::string>{out("FLAC/"), failures}));
}

TEST_F(ConvertE2E, ExtractionGivesOneWavPerChannel) {
  source("six.flac", "5.1", 48000, {"-c:a", "flac"});
  const std::string dtswav = music + "dtswav.wav";
  ASSERT_TRUE(media::make_dtswav(dtswav));
  add_existing(dtswav);
  const std::string k = out(G("音轨/"));
  // Takes one of the twelve names in advance, to see what extraction does when a single channel
  // file of a track already exists.
  fs::write_file(k + "dtswav.SL.wav", "earlier");

  extract_tracks(ctx);

  for (const char* t : {"six", "dtswav"})
    for (const char* c : {"L", "R", "SL", "SR", "C", "LFE"}) {
      std::string p = k + t + "." + c + ".wav";
      if (std::string(t) == "dtswav" && std::string(c) == "SL") continue;
      // The summary ends with the channel count, so "x1" stands for a mono file.
      EXPECT_TRUE(text::contains(media::stream_summary(p), "x1")) << p;
    }
  EXPECT_EQ(read(k + "dtswav.SL.wav"), "earlier");
  // With the dotted name taken, the new SL track stays under a name with a dash, beside the
  // earlier file. That is why the loop above skips this one name.
  EXPECT_GT(fs::size_of(k + "dtswav-SL.wav"), 0);
  EXPECT_EQ(shell.opened, (std::vector<std::string>{k}));
}

}  // namespace
}  // namespace lum
