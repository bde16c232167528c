// Lossless paths give back exactly the samples they were given.
#include <gtest/gtest.h>

#include "tools/source_files.h"
#include "tools/tool_harness.h"

namespace toolstest {
namespace {

// Decodes both files and compares channel count, rate and samples, so the two may be in different
// containers. Only b can be headerless: raw_b then says how to read it, while a must carry its own
// header. A failed ASSERT in here returns from this helper alone, and the calling test goes on.
void expect_same_samples(const std::string& a, const std::string& b, const std::string& raw_b = "") {
  int ca = 0, cb = 0, ra = 0, rb = 0;
  const std::vector<int32_t> sa = decode(a, &ca, &ra);
  const std::vector<int32_t> sb = decode(b, &cb, &rb, raw_b);
  // Compare the sample values, not the containers' padding.
  EXPECT_EQ(ca, cb);
  EXPECT_EQ(ra, rb);
  // Two files that both decode to nothing would compare equal, so an empty result has to fail
  // first.
  ASSERT_FALSE(sa.empty());
  ASSERT_EQ(sa.size(), sb.size());
  // The comparison is wrapped in EXPECT_TRUE so that a mismatch prints the two paths instead of
  // sample values.
  EXPECT_TRUE(sa == sb) << a << " vs " << b;
}

struct Eac3toLossless {
  const char* name;
  const char* output;
  const char* raw_format;  // how to read a headerless output back
};
// GoogleTest finds this overload through the type's namespace and uses it to show the parameter.
// Without it the struct would be printed as raw bytes.
void PrintTo(const Eac3toLossless& c, std::ostream* os) { *os << c.name; }


class Eac3toLosslessOutputs : public ::testing::TestWithParam<Eac3toLossless> {};

// The cases run the same command and differ only in the output's name.
TEST_P(Eac3toLosslessOutputs, KeepEverySampleOfA24BitSurroundSource) {
  TempDir dir;
  const std::string out = dir.path(GetParam().output);
  RunResult r = run_tool("eac3to.exe", {sources().wav51(), out});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  expect_same_samples(sources().wav51(), out, GetParam().raw_format);
}

INSTANTIATE_TEST_SUITE_P(Tools, Eac3toLosslessOutputs,
                         ::testing::Values(Eac3toLossless{"wav", "a.wav", ""}, Eac3toLossless{"flac", "a.flac", ""},
                                           // Raw PCM is big-endian, source depth, WAV channel order.
                                           Eac3toLossless{"pcm", "a.pcm", "s24be 48000 5.1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolsLossless, CdPcmIsSixteenBitBigEndian) {
  TempDir dir;
  const std::string out = dir.path("a.pcm");
  ASSERT_EQ(run_tool("eac3to.exe", {sources().cd_wav(), out}).exit_code, 0);
  // One second is 44100 frames of 2 channels at 2 bytes, 176400 bytes in all, so even a small
  // header would fail here.
  EXPECT_EQ(file_size(out), 44100 * 4);
  // The size says nothing about byte order. Reading the file back as big-endian does.
  expect_same_samples(sources().cd_wav(), out, "s16be 44100 stereo");
}

struct ApeCase {
  const char* name;
  const char* level;
  // The signal's own rate does not matter: the test passes rate to ffmpeg as -ar for the WAV it
  // makes.
  const char* signal;  // lavfi source
  // "mono" gives one channel and any other text gives two.
  const char* layout;
  const char* codec;
  int rate;
};
void PrintTo(const ApeCase& c, std::ostream* os) { *os << c.name; }


class MonkeysAudio : public ::testing::TestWithParam<ApeCase> {};

// The compressed file is checked twice, by decoding it directly and by letting mac.exe turn it
// back into a WAV. Both results are compared with the same input.
TEST_P(MonkeysAudio, CompressesSoFfmpegDecodesBitExactAndDecompressesBack) {
  const ApeCase& c = GetParam();
  TempDir dir;
  const std::string wav = dir.path("in.wav"), ape = dir.path("out.ape"), back = dir.path("back.wav");
  // Wrapping "mono" in std::string makes this compare text. Two plain char pointers would compare
  // addresses.
  ffmpeg({"-f", "lavfi", "-i", c.signal, "-ac", c.layout == std::string("mono") ? "1" : "2", "-ar",
          std::to_string(c.rate), "-c:a", c.codec, wav});
  RunResult r = run_tool("mac.exe", {wav, ape, c.level});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_LT(file_size(ape), file_size(wav));
  // FFmpeg's decoder with its frame checksums on.
  RunResult check = run({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-err_detect", "crccheck", "-i", ape, "-f", "null", "-"});
  // FFmpeg can report a damaged frame and still exit with 0, so the output must be empty as well.
  // With "-v error" it prints nothing when all goes well.
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_EQ(check.output, "");
  expect_same_samples(wav, ape);
  r = run_tool("mac.exe", {ape, back, "-d"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  expect_same_samples(wav, back);
}

// The first case is the longest: 7.5 s at 44.1 kHz is 330750 samples per channel. The last part of
// each name must be unique and made of letters, digits and underscores, as GoogleTest builds the
// test's name from it.
INSTANTIATE_TEST_SUITE_P(
    Tools, MonkeysAudio,
    ::testing::Values(ApeCase{"high_two_frames", "-c3000", "anoisesrc=d=7.5:c=pink:a=0.7", "stereo", "pcm_s16le", 44100},
                      ApeCase{"fast", "-c1000", "anoisesrc=d=1:c=white:a=0.3", "stereo", "pcm_s16le", 44100},
                      ApeCase{"normal", "-c2000", "sine=f=1000:d=1", "stereo", "pcm_s16le", 44100},
                      ApeCase{"extra_high", "-c4000", "anoisesrc=d=1:c=brown:a=0.9", "stereo", "pcm_s16le", 48000},
                      ApeCase{"insane", "-c5000", "anoisesrc=d=0.5:c=pink:a=0.5", "stereo", "pcm_s16le", 44100},
                      ApeCase{"loud_24bit", "-c3000", "anoisesrc=d=1:c=white:a=1.0", "stereo", "pcm_s24le", 96000},
                      ApeCase{"mono", "-c3000", "anoisesrc=d=1:c=pink:a=0.5", "mono", "pcm_s16le", 44100},
                      ApeCase{"silence", "-c3000", "anullsrc=d=1", "stereo", "pcm_s16le", 44100}),
    [](const auto& info) { return std::string(info.param.name); });

// The noise source is 44.1 kHz, so it is resampled to 48 kHz first. The comparison is with that
// resampled file, since resampling changes the samples. "-strict -2" lets FFmpeg use its
// experimental MLP encoder.
TEST(ToolsLossless, MlpDecodesToTheSamplesItWasMadeFrom) {
  TempDir dir;
  const std::string src = dir.path("src.wav"), mlp = dir.path("a.mlp"), out = dir.path("a.wav");
  ffmpeg({"-i", sources().noise16(), "-ar", "48000", "-c:a", "pcm_s16le", src});
  ffmpeg({"-i", src, "-c:a", "mlp", "-strict", "-2", mlp});
  RunResult r = run_tool("eac3to.exe", {mlp, out});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  expect_same_samples(src, out);
}

}  // namespace
}  // namespace toolstest
