// Every command line the program hands to the console tools, checked by
// what the output file then reports and holds.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/source_files.h"
#include "tools/tool_harness.h"

namespace toolstest {
namespace {

// Keeps paths out of the case tables: sources() is asked only when source_path() runs inside a
// test, not while the cases are being registered.
enum class Src { Cd, Surround51, Surround71, HiRes96 };

std::string source_path(Src s) {
  switch (s) {
    case Src::Cd: return sources().cd_wav();
    case Src::Surround51: return sources().wav51();
    case Src::Surround71: return sources().wav71();
    case Src::HiRes96: return sources().flac96();
  }
  return "";
}

// The expected values are compared as text with the parsed report, so "44.1" has to match to the
// letter. The format is compared in every case, even if it is empty.
struct LineCase {
  const char* name;
  Src source;
  const char* output;  // file name in the output folder
  std::vector<std::string> options;
  // What the output reports ("" = not checked).
  const char* format, *channels, *kbps, *khz, *bits;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }


// The option asks for 1536, yet the cases expect 1510: they compare with the rate the report
// gives, not with the one requested.
const std::vector<std::string> kDvdDts = {"-1536", "-resampleTo48000", "-down6"};
const std::vector<std::string> kAc3 = {"-448", "-resampleTo48000", "-down6"};
// Together these fix the rate of a CD WAV: 44100 * 16 bits * 2 channels = 1411200 bits per second,
// reported as 1411.
const std::vector<std::string> kCdWav = {"-downStereo", "-resampleTo44100", "-down16"};

// Takes the list by value, so the shared constants keep their options and only the returned copy
// gains the three for the downmix.
std::vector<std::string> plus_stereo_downmix(std::vector<std::string> v) {
  v.insert(v.end(), {"-downDpl", "-mixlfe", "-phaseShift"});
  return v;
}

class Eac3toLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Eac3toLines, WriteWhatTheProgramExpects) {
  const LineCase& c = GetParam();
  TempDir dir;
  const std::string out = dir.path(c.output);
  // Input and output come first and the options follow, the order used for all eac3to calls here.
  std::vector<std::string> args{source_path(c.source), out};
  args.insert(args.end(), c.options.begin(), c.options.end());
  RunResult r = run_tool("eac3to.exe", args);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // An empty or absent output ends the test here, before a report on it could add misleading
  // failures.
  ASSERT_GT(file_size(out), 0);
  RunResult rep_run = run_tool("eac3to.exe", {out});
  const Report rep = parse_report(rep_run.output);
  EXPECT_EQ(rep.format, c.format) << rep_run.output;
  // This tests the first character, not the pointer: an empty string starts with the terminating
  // zero and skips the check, while a null pointer would be invalid.
  if (*c.channels) {
    EXPECT_EQ(rep.channels, c.channels) << rep_run.output;
  }
  if (*c.kbps) {
    EXPECT_EQ(rep.kbps, c.kbps) << rep_run.output;
  }
  if (*c.khz) {
    EXPECT_EQ(rep.khz, c.khz) << rep_run.output;
  }
  if (*c.bits) {
    EXPECT_EQ(rep.bits, c.bits) << rep_run.output;
  }
}

// WAV rates are sample rate * bits * channels: 96000 * 24 * 2 gives 4608 and 48000 * 24 * 6 gives
// 6912. With -down6 a 7.1 source comes out as 5.1, but a stereo source stays 2.0 and is not
// widened.
INSTANTIATE_TEST_SUITE_P(
    Tools, Eac3toLines,
    ::testing::Values(
        // DTS(DVD): what the program then takes as already in form: dts, 1510, 48.
        LineCase{"dvd_dts_from_51", Src::Surround51, "a b.dts", kDvdDts, "dts", "5.1", "1510", "48", ""},
        LineCase{"dvd_dts_from_cd", Src::Cd, "cd.dts", kDvdDts, "dts", "2.0", "1510", "48", ""},
        LineCase{"dvd_dts_from_71", Src::Surround71, "w.dts", kDvdDts, "dts", "5.1", "1510", "48", ""},
        // WAV(CD), also the stereo intermediate of APE and MP3.
        LineCase{"cd_wav_from_51", Src::Surround51, "cd.wav", kCdWav, "wav", "2.0", "1411", "44.1", "16"},
        LineCase{"cd_wav_from_96k", Src::HiRes96, "cd.wav", kCdWav, "wav", "2.0", "1411", "44.1", "16"},
        // WAV(DVD).
        LineCase{"dvd_wav_from_cd", Src::Cd, "d.wav", {"-resampleTo48000"}, "wav", "2.0", "1536", "48", "16"},
        LineCase{"dvd_wav_from_96k", Src::HiRes96, "d.wav", {"-resampleTo96000"}, "wav", "2.0", "4608", "96", "24"},
        LineCase{"dvd_wav_from_51", Src::Surround51, "d.wav", {"-resampleTo48000"}, "wav", "5.1", "6912", "48", "24"},
        // AC3: already in form means ac3, 448, 48.
        LineCase{"ac3_from_51", Src::Surround51, "a.ac3", kAc3, "ac3", "5.1", "448", "48", ""},
        LineCase{"ac3_from_cd", Src::Cd, "a.ac3", kAc3, "ac3", "2.0", "448", "48", ""},
        LineCase{"ac3_from_71", Src::Surround71, "a.ac3", kAc3, "ac3", "5.1", "448", "48", ""},
        // FLAC, M4A, PCM: no options.
        LineCase{"flac", Src::Surround51, "a.flac", {}, "flac", "5.1", "", "48", "24"},
        LineCase{"m4a", Src::Surround51, "a.m4a", {}, "aac", "5.1", "", "48", ""},
        LineCase{"m4a_from_cd", Src::Cd, "a.m4a", {}, "aac", "2.0", "", "44.1", ""},
        LineCase{"pcm", Src::Cd, "a.pcm", {}, "pcm", "", "", "", ""},
        // Disc maker, without and with the stereo downmix.
        LineCase{"disc_dts_downmix", Src::Surround51, "n.dts", plus_stereo_downmix(kDvdDts), "dts", "2.0", "1510", "48", ""},
        LineCase{"disc_ac3_downmix", Src::Surround51, "n.ac3", plus_stereo_downmix(kAc3), "ac3", "2.0", "448", "48", ""},
        LineCase{"disc_wav", Src::Surround51, "n.wav", {"-resampleTo48000"}, "wav", "5.1", "", "48", ""},
        LineCase{"disc_wav_downmix", Src::Surround51, "n.wav", plus_stereo_downmix({"-resampleTo48000"}), "wav", "2.0", "", "48", ""},
        LineCase{"disc_mlp_downmix", Src::Surround51, "n.wav", {"-downDpl", "-mixlfe", "-phaseShift"}, "wav", "2.0", "", "48", "24"}),
    [](const auto& info) { return std::string(info.param.name); });

// The test knows two layouts: 6 channels means that all six files are expected, and another value
// means L and R only.
struct SplitCase {
  const char* name;
  Src source;
  std::vector<std::string> options;
  int channels;
  const char* khz;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }


class Eac3toExtraction : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Eac3toExtraction, WritesOneWavPerChannel) {
  const SplitCase& c = GetParam();
  TempDir dir;
  std::vector<std::string> args{source_path(c.source), dir.path("Track 1.wavs")};
  args.insert(args.end(), c.options.begin(), c.options.end());
  RunResult r = run_tool("eac3to.exe", args);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // L and R must stay at the front, because the stereo cases expect exactly the files with index 0
  // and 1.
  const std::vector<std::string> names = {"L", "R", "SL", "SR", "C", "LFE"};
  for (int i = 0; i < 6; ++i) {
    const std::string f = dir.path("Track 1." + names[size_t(i)] + ".wav");
    const bool expected = c.channels == 6 || i < 2;
    // Checks absence too: for a stereo source the files for SL, SR, C and LFE must not exist.
    EXPECT_EQ(file_exists(f), expected) << f;
    if (!expected) continue;
    const Report rep = parse_report(run_tool("eac3to.exe", {f}).output);
    EXPECT_EQ(rep.channels, "1.0");
    EXPECT_EQ(rep.khz, c.khz);
  }
  // The name with .wavs is only a pattern for the real files, so nothing may be left under it.
  EXPECT_FALSE(file_exists(dir.path("Track 1.wavs")));
}

// The sources with 5.1 and 7.1 both end in six files, the latter through -down6. On the CD source
// the same option changes nothing about the two channels.
INSTANTIATE_TEST_SUITE_P(
    Tools, Eac3toExtraction,
    ::testing::Values(SplitCase{"before_dts_cd", Src::Surround51, {"-down6", "-resampleTo44100"}, 6, "44.1"},
                      SplitCase{"before_mlp_44k", Src::Cd, {"-down6", "-resampleTo48000"}, 2, "48"},
                      SplitCase{"before_mlp_71", Src::Surround71, {"-down6"}, 6, "48"},
                      SplitCase{"track_extraction", Src::Surround51, {}, 6, "48"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolsConversion, ApeAndMp3StepsAndTheApeDecodePreStep) {
  TempDir dir;
  // The names mix non-ASCII characters, spaces, a dollar sign and double quotes, so each must
  // reach its tool as one unchanged argument.
  const std::string ape = dir.path("曲目 $one.ape"), mp3 = dir.path("曲目 \"two\".mp3"), back = dir.path("Music_temp.wav");
  RunResult r = run_tool("mac.exe", {sources().cd_wav(), ape, "-c3000"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  r = run_tool("lame.exe", {sources().cd_wav(), mp3, "-b320"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  Report rep = parse_report(run_tool("eac3to.exe", {mp3}).output);
  EXPECT_EQ(rep.format, "mp3");
  EXPECT_EQ(rep.kbps, "320");
  EXPECT_EQ(rep.khz, "44.1");
  // Reads the APE written at the start of this test, so that encode has to succeed first. The 1411
  // expected below shows that the CD format survives the round trip.
  r = run_tool("mac.exe", {ape, back, "-d"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  rep = parse_report(run_tool("eac3to.exe", {back}).output);
  EXPECT_EQ(rep.format, "wav");
  EXPECT_EQ(rep.kbps, "1411");
}

TEST(ToolsConversion, NeroAacEncoderWritesAacInMp4) {
  TempDir dir;
  const std::string out = dir.path("a.m4a");
  // This encoder takes its files through -if and -of instead of by position.
  RunResult r = run_tool("neroAacEnc.exe", {"-if", sources().cd_wav(), "-of", out, "-lc"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(parse_report(run_tool("eac3to.exe", {out}).output).format, "aac");
}

}  // namespace
}  // namespace toolstest

namespace toolstest {
namespace {

// Normalised correlation of channel 0 of two decodes, away from the edges.
double correlation(const std::vector<int32_t>& a, const std::vector<int32_t>& b, int channels, double* energy_ratio) {
  double ab = 0, aa = 0, bb = 0;
  // Both vectors are interleaved, so their length is divided by the channel count to get frames;
  // the shorter one sets the limit. Index i * channels then picks channel 0.
  const size_t frames = std::min(a.size(), b.size()) / size_t(channels);
  // Only the middle half counts: of 48000 frames, 12000 up to 35999. That leaves out filter
  // effects at the start and end.
  for (size_t i = frames / 4; i < frames * 3 / 4; ++i) {
    const double x = a[i * size_t(channels)], y = b[i * size_t(channels)];
    ab += x * y;
    aa += x * x;
    bb += y * y;
  }
  *energy_ratio = aa > 0 ? bb / aa : 0;
  // The result is 1 for equal waveforms whatever their level, and near 0 for sines a quarter turn
  // apart. Silence on either side gives 0 instead of a division by zero.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

TEST(ToolsConversion, PhaseShiftTurnsOnlyTheSurroundsByAQuarterTurn) {
  TempDir dir;
  struct Case {
    const char* expr;  // 5.1: FL|FR|FC|LFE|SL|SR
    bool turned;
  };
  // The first source sounds only in SL and the second only in FL, so the left downmix channel
  // holds a surround alone or a front alone.
  for (const Case& c : {Case{"0|0|0|0|0.5*sin(2*PI*1000*t)|0", true}, Case{"0.5*sin(2*PI*1000*t)|0|0|0|0|0", false}}) {
    // The second pass uses the same names again, so the tools must replace files that already
    // exist.
    const std::string src = dir.path("src.wav"), plain = dir.path("plain.wav"), shifted = dir.path("shifted.wav");
    ffmpeg({"-f", "lavfi", "-i", std::string("aevalsrc=") + c.expr + ":c=5.1:s=48000:d=1", "-c:a", "pcm_s24le", src});
    ASSERT_EQ(run_tool("eac3to.exe", {src, plain, "-downDpl"}).exit_code, 0);
    // Differs from the run before only in -phaseShift, so any difference between the two decodes
    // comes from that option.
    ASSERT_EQ(run_tool("eac3to.exe", {src, shifted, "-downDpl", "-phaseShift"}).exit_code, 0);
    int channels = 0;
    const auto a = decode(plain, &channels), b = decode(shifted);
    ASSERT_EQ(a.size(), b.size());  // the filter delay is taken out
    double energy = 0;
    const double corr = correlation(a, b, channels, &energy);
    if (c.turned) {
      // At 48000 Hz a 1000 Hz tone has 48 frames per period, so the 24000 frames compared hold 500
      // whole periods. Over these a sine and its quarter-turned copy cancel to nearly 0.
      EXPECT_LT(std::abs(corr), 0.05);
    } else {
      EXPECT_GT(corr, 0.9999);
    }
    // A silent output would also have a correlation of 0, but its energy ratio would be 0 too, so
    // this check tells it from a real turn.
    EXPECT_NEAR(energy, 1.0, 0.05);
  }
}

}  // namespace
}  // namespace toolstest
