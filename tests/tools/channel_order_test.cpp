// Channel files carry the speaker their name says, and DTS music-CD WAVs are
// recognised and decoded in every packing.
#include <gtest/gtest.h>

#include <map>

#include "tools/source_files.h"
#include "tools/tool_harness.h"

namespace toolstest {
namespace {

// The source tones by speaker: kToneHz in FFmpeg's 5.1 order FL FR FC LFE SL SR.
const std::map<std::string, int> kTone51 = {{"FL", 300}, {"FR", 400}, {"C", 500},
                                            {"LFE", 80}, {"SL", 700}, {"SR", 900}};
// The split names its files L and R where kTone51 says FL and FR; the other four names are the
// same in both.
const std::map<std::string, std::string> kEac3toToSpeaker = {{"L", "FL"}, {"R", "FR"}, {"C", "C"},
                                                            {"LFE", "LFE"}, {"SL", "SL"}, {"SR", "SR"}};

// Gives the dominant tone of a one-channel file. Another channel count records a failure and
// returns 0, which equals none of the source tones, so the caller's comparison fails as well.
int tone_of_mono(const std::string& path) {
  int channels = 0, rate = 0;
  const std::vector<int32_t> s = decode(path, &channels, &rate);
  EXPECT_EQ(channels, 1) << path;
  return channels == 1 ? dominant_tone(s, 1, 0, rate) : 0;
}

TEST(ToolsChannelOrder, Eac3toSplitNamesEachSpeaker) {
  TempDir dir;
  ASSERT_EQ(run_tool("eac3to.exe", {sources().wav51(), dir.path("t.wavs")}).exit_code, 0);
  // The .wavs output name works as a pattern: t.wavs gives t.L.wav, t.R.wav and so on, one file
  // per speaker.
  for (const auto& [name, speaker] : kEac3toToSpeaker)
    EXPECT_EQ(tone_of_mono(dir.path("t." + name + ".wav")), kTone51.at(speaker)) << name;
}

TEST(ToolsChannelOrder, Eac3toSplitKeepsSamplesExactly) {
  TempDir dir;
  ASSERT_EQ(run_tool("eac3to.exe", {sources().wav51(), dir.path("t.wavs")}).exit_code, 0);
  int channels = 0;
  const std::vector<int32_t> all = decode(sources().wav51(), &channels);
  const std::vector<int32_t> sl = decode(dir.path("t.SL.wav"));
  ASSERT_EQ(channels, 6);
  // The decoded source interleaves six channels, so the mono file must hold exactly a sixth of its
  // values.
  ASSERT_EQ(sl.size() * 6, all.size());
  // SL is index 4 within each frame of six, so mono sample 2 must equal interleaved value 2 * 6 +
  // 4 = 16.
  for (size_t i = 0; i < sl.size(); ++i) ASSERT_EQ(sl[i], all[i * 6 + 4]) << i;
}

TEST(ToolsChannelOrder, SurroundWavKeepsSpeakerPositions) {
  TempDir dir;
  const std::string out = dir.path("o.wav");
  ASSERT_EQ(run_tool("eac3to.exe", {sources().wav71(), out, "-down6"}).exit_code, 0);
  // A plain RIFF file (no room kept for RF64 at this size) whose format
  // chunk comes first: WAVE_FORMAT_EXTENSIBLE with the speaker mask of 5.1.
  const std::string bytes = read_file(out);
  // The header bytes are indexed directly below, up to offset 42, so a shorter file has to end the
  // test here.
  ASSERT_GT(bytes.size(), 80u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(12, 4), "fmt ");
  EXPECT_EQ(uint8_t(bytes[20]) | uint8_t(bytes[21]) << 8, 0xFFFE);
  // The mask starts 20 bytes into the format data. The three lower bytes are enough to tell the
  // two accepted values apart.
  const uint32_t mask = uint8_t(bytes[40]) | uint8_t(bytes[41]) << 8 | uint8_t(bytes[42]) << 16;
  // Both masks mean 5.1: 0x3F places the surrounds at the back, 0x60F at the sides.
  EXPECT_TRUE(mask == 0x3F || mask == 0x60F) << std::hex << mask;
  int channels = 0, rate = 0;
  const std::vector<int32_t> s = decode(out, &channels, &rate);
  ASSERT_EQ(channels, 6);
  // FFmpeg's 7.1 is FL FR FC LFE BL BR SL SR: the fronts stay put.
  EXPECT_EQ(dominant_tone(s, 6, 0, rate), 300);
  EXPECT_EQ(dominant_tone(s, 6, 1, rate), 400);
  EXPECT_EQ(dominant_tone(s, 6, 2, rate), 500);
}

// One way of laying DTS words into WAV samples: 14 or 16 bits per word, low or high byte first.
struct Packing {
  const char* name;
  bool fourteen_bit;
  bool little_endian;
};
// GoogleTest uses this to show a failing parameter by its name instead of dumping its bytes.
void PrintTo(const Packing& c, std::ostream* os) { *os << c.name; }


class DtsCdWav : public ::testing::TestWithParam<Packing> {};

TEST_P(DtsCdWav, IsRecognisedDecodedAndSplit) {
  const Packing& p = GetParam();
  TempDir dir;
  const std::string wav = dir.path("dts cd.wav");
  // The word size selects the source stream as well as the packing, so the two must be switched
  // together.
  pack_dts_into_wav(p.fourteen_bit ? sources().dts_cd_core() : sources().dts_cd_core16(), wav, p.fourteen_bit,
                    p.little_endian);

  RunResult info = run_tool("tranzcode.exe", {wav, "/im"});
  ASSERT_EQ(info.exit_code, 0) << info.output;
  EXPECT_NE(info.output.find("FileType: DTS\r\n"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Channels: 6 [5.1]\r\n"), std::string::npos) << info.output;

  const std::string mch = dir.path("Music_temp.wav");
  RunResult r = run_tool("tranzcode.exe", {wav, mch, "/mch"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const Report rep = parse_report(run_tool("eac3to.exe", {mch}).output);
  EXPECT_EQ(rep.format, "wav");
  EXPECT_EQ(rep.channels, "5.1");
  EXPECT_EQ(rep.khz, "44.1");
  int channels = 0, rate = 0;
  const std::vector<int32_t> s = decode(mch, &channels, &rate);
  ASSERT_EQ(channels, 6);
  // A decode that kept the centre first would show 500 in channel 0, so these three positions
  // reveal a wrong channel order.
  EXPECT_EQ(dominant_tone(s, 6, 0, rate), 300);
  EXPECT_EQ(dominant_tone(s, 6, 2, rate), 500);
  EXPECT_EQ(dominant_tone(s, 6, 5, rate), 900);
}

// The packing name becomes part of the test name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tools, DtsCdWav,
                         ::testing::Values(Packing{"words14_le", true, true}, Packing{"words14_be", true, false},
                                           Packing{"words16_le", false, true}, Packing{"words16_be", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolsChannelOrder, TranzcodeSplitNamesEachSpeaker) {
  TempDir dir;
  RunResult r = run_tool("tranzcode.exe", {sources().dtswav14le(), dir.path("Song.wav")});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // The output name serves as a stem here: Song.wav leads to Song-FL.wav up to Song-SR.wav, and
  // Song.wav itself must not appear.
  for (const auto& [speaker, hz] : kTone51) EXPECT_EQ(tone_of_mono(dir.path("Song-" + speaker + ".wav")), hz) << speaker;
  EXPECT_FALSE(file_exists(dir.path("Song.wav")));
}

TEST(ToolsChannelOrder, TranzcodeTakesPlainWavAsPcm) {
  TempDir dir;
  RunResult info = run_tool("tranzcode.exe", {sources().cd_wav(), "/im"});
  ASSERT_EQ(info.exit_code, 0);
  EXPECT_NE(info.output.find("FileType: WAV\r\n"), std::string::npos);
  EXPECT_NE(info.output.find("Channels: 2 [2.0]\r\n"), std::string::npos);
  // A DTS sync pattern that music happens to hold is no DTS stream.
  std::string wav = read_file(sources().cd_wav());
  // Four sample bytes are exchanged for four others, so the lengths in the header stay true. With
  // a 44-byte header the pattern lands at the start of stereo frame 100, since 400 / 4 = 100.
  wav.replace(44 + 400, 4, "\x7F\xFE\x80\x01", 4);
  write_file(dir.path("chance.wav"), wav);
  info = run_tool("tranzcode.exe", {dir.path("chance.wav"), "/im"});
  EXPECT_NE(info.output.find("FileType: WAV\r\n"), std::string::npos) << info.output;

  // A stereo source without /mch is split as well, but only into the two front files.
  ASSERT_EQ(run_tool("tranzcode.exe", {sources().cd_wav(), dir.path("s.wav")}).exit_code, 0);
  EXPECT_EQ(tone_of_mono(dir.path("s-FL.wav")), 300);
  EXPECT_EQ(tone_of_mono(dir.path("s-FR.wav")), 400);
}

}  // namespace
}  // namespace toolstest
