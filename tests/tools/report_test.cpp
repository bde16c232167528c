// eac3to's stream report, for every input family, read the way the
// program's probe reads it.
#include <gtest/gtest.h>

#include "tools/source_files.h"
#include "tools/tool_harness.h"

namespace toolstest {
namespace {

// Expected values are text, compared exactly with the parsed fields: "48" and "48.0" would differ.
struct ReportCase {
  const char* name;
  const char* file;                    // made in the test's folder
  std::vector<std::string> make_args;  // ffmpeg arguments before the output (input: the 5.1 source)
  const char* format, *channels, *khz;
  const char* kbps;  // "" = not checked
  const char* bits;  // "" = not checked
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }


// Runs eac3to with only an input, which makes it report, and parses the line. The checks are
// EXPECTs because ASSERT cannot be used in a function that returns a value, so after a failure the
// caller still gets a Report to compare.
Report report_of(const std::string& path) {
  RunResult r = run_tool("eac3to.exe", {path});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  // One line, no control codes, exactly one piece holding the play time.
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
  Report rep = parse_report(r.output);
  EXPECT_EQ(rep.colon_pieces, 1) << r.output;
  return rep;
}

class ReportFamilies : public ::testing::TestWithParam<ReportCase> {};

// Each case encodes the same one-second 5.1 source with ffmpeg, then compares the report on the
// result with the case's fields.
TEST_P(ReportFamilies, GivesTheFieldsTheProbeReads) {
  const ReportCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.path(c.file);
  // The order matters to ffmpeg: options apply to the next file named, so make_args must stand
  // after the input and before the output path.
  std::vector<std::string> args{"-i", sources().wav51()};
  args.insert(args.end(), c.make_args.begin(), c.make_args.end());
  args.push_back(path);
  ffmpeg(args);
  const Report rep = report_of(path);
  EXPECT_EQ(rep.format, c.format);
  EXPECT_EQ(rep.channels, c.channels);
  EXPECT_EQ(rep.khz, c.khz);
  // Looks at the first character, which is the terminator in an empty string. The pointer itself
  // must not be null.
  if (*c.kbps) {
    EXPECT_EQ(rep.kbps, c.kbps);
  }
  if (*c.bits) {
    EXPECT_EQ(rep.bits, c.bits);
  }
  // Lossy encoders write whole frames and may run slightly over: AC3 at 48 kHz needs 32 frames of
  // 1536 samples, 1.024 s, which must still show as one second.
  EXPECT_EQ(rep.duration, "0:00:01");
}

// Used by both the ac3 and mkv cases, where the output's extension alone makes ffmpeg choose
// another container.
const std::vector<std::string> kAc3 = {"-c:a", "ac3", "-b:a", "448k"};

// The WAV bitrates are rate x channels x bits: 48000 x 6 x 24 is 6912 kbit/s and 96000 x 2 x 16 is
// 3072. For the containers, 448 is the rate of the audio inside. The vob and evo files are made
// with the same arguments, so only their names can tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Tools, ReportFamilies,
    ::testing::Values(
        ReportCase{"wav51", "a.wav", {"-c:a", "pcm_s24le"}, "wav", "5.1", "48", "6912", "24"},
        ReportCase{"wav_stereo_96k", "b.wav", {"-ac", "2", "-ar", "96000", "-c:a", "pcm_s16le"}, "wav", "2.0", "96", "3072", "16"},
        ReportCase{"dts", "a.dts", {"-c:a", "dca", "-strict", "-2", "-b:a", "1509750"}, "dts", "5.1", "48", "", ""},
        ReportCase{"ac3", "a.ac3", kAc3, "ac3", "5.1", "48", "448", ""},
        ReportCase{"eac3", "a.eac3", {"-c:a", "eac3", "-b:a", "640k"}, "eac3", "5.1", "48", "640", ""},
        ReportCase{"mlp", "a.mlp", {"-ac", "2", "-c:a", "mlp", "-strict", "-2", "-sample_fmt", "s16"}, "mlp", "2.0", "48", "", ""},
        ReportCase{"truehd", "a.thd", {"-c:a", "truehd", "-strict", "-2", "-sample_fmt", "s32"}, "truehd", "5.1", "48", "", "24"},
        ReportCase{"flac", "a.flac", {"-c:a", "flac", "-sample_fmt", "s32"}, "flac", "5.1", "48", "", "24"},
        ReportCase{"mp2", "a.mp2", {"-ac", "2", "-c:a", "mp2", "-b:a", "384k"}, "mp2", "2.0", "48", "384", ""},
        ReportCase{"aac_m4a", "a.m4a", {"-c:a", "aac", "-b:a", "384k"}, "aac", "5.1", "48", "", ""},
        ReportCase{"aac_adts", "a.aac", {"-ac", "2", "-c:a", "aac"}, "aac", "2.0", "48", "", ""},
        ReportCase{"mkv", "a.mkv", kAc3, "mkv", "5.1", "48", "448", ""},
        ReportCase{"vob", "a.vob", {"-c:a", "ac3", "-b:a", "448k", "-f", "vob"}, "vob", "5.1", "48", "448", ""},
        ReportCase{"evo", "a.evo", {"-c:a", "ac3", "-b:a", "448k", "-f", "vob"}, "evo", "5.1", "48", "448", ""},
        ReportCase{"ts", "a.ts", {"-c:a", "ac3", "-b:a", "448k", "-f", "mpegts"}, "ts", "5.1", "48", "448", ""},
        ReportCase{"m2ts", "a.m2ts", {"-c:a", "ac3", "-b:a", "448k", "-f", "mpegts", "-mpegts_m2ts_mode", "1"}, "m2ts", "5.1", "48", "448", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolsReport, CdWavAndDtsCdWavLookAlike) {
  // A DTS music-CD WAV must report as the plain CD WAV it looks like:
  // telling the two apart is Tranzcode's job.
  for (const std::string& path : {sources().cd_wav(), sources().dtswav14le()}) {
    const Report rep = report_of(path);
    EXPECT_EQ(rep.format, "wav") << path;
    EXPECT_EQ(rep.channels, "2.0") << path;
    EXPECT_EQ(rep.bits, "16") << path;
    // 44100 x 2 x 16 is 1411200 bit/s, shown without the fraction.
    EXPECT_EQ(rep.kbps, "1411") << path;
    EXPECT_EQ(rep.khz, "44.1") << path;
  }
}

// A raw stream is known by its content, not its name, and bytes that only
// look like a stream's start never decide the format on their own.
TEST(ToolsReport, RawStreamsAreKnownByContent) {
  TempDir dir;
  const std::string ac3 = dir.path("src.ac3"), eac3 = dir.path("src.eac3"), dts = dir.path("src.dts"),
                    flac = dir.path("src.flac");
  // These four get their true extensions because ffmpeg picks the output format from them. The
  // misleading name comes later, when the bytes are written again.
  ffmpeg({"-i", sources().wav51(), "-c:a", "ac3", "-b:a", "448k", ac3});
  ffmpeg({"-i", sources().wav51(), "-c:a", "eac3", "-b:a", "640k", eac3});
  ffmpeg({"-i", sources().wav51(), "-strict", "-2", "-c:a", "dca", dts});
  ffmpeg({"-i", sources().wav51(), "-c:a", "flac", flac});
  // An AC3 sync word and a header whose next frame is not there.
  const std::string lone_sync = read_file(ac3).substr(0, 64) + std::string(4096, '\x55');
  struct Case {
    const char* name;
    std::string bytes;
    const char* format;
  };
  // In the last case the first header announces a frame of 1792 bytes (448 kbit/s at 48 kHz), but
  // that offset falls in the 0x55 filler. The real stream starts at 64 + 4096 = 4160. In the case
  // before it, the stream starts at offset 3.
  const Case cases[] = {
      {"e-ac3 under an .ac3 name", read_file(eac3), "eac3"},
      {"dts under an .ac3 name", read_file(dts), "dts"},
      {"flac under an .ac3 name", read_file(flac), "flac"},
      {"ac3 after three stray bytes", std::string(3, '\0') + read_file(ac3), "ac3"},
      {"a lone ac3 header before the stream", lone_sync + read_file(ac3), "ac3"},
  };
  for (const Case& c : cases) {
    // The name stays the same for every case, so a different format in the report can only come
    // from the bytes.
    const std::string path = dir.path("t.ac3");
    write_file(path, c.bytes);
    const Report rep = report_of(path);
    EXPECT_EQ(rep.format, c.format) << c.name;
    EXPECT_EQ(rep.channels, "5.1") << c.name;
    EXPECT_EQ(rep.khz, "48") << c.name;
  }
}

TEST(ToolsReport, ApeAndRawPcm) {
  TempDir dir;
  const std::string ape = dir.path("a.ape");
  // The report needs this file, so a failed compression ends the test here.
  ASSERT_EQ(run_tool("mac.exe", {sources().cd_wav(), ape, "-c3000"}).exit_code, 0);
  Report rep = report_of(ape);
  EXPECT_EQ(rep.format, "ape");
  EXPECT_EQ(rep.channels, "2.0");
  EXPECT_EQ(rep.bits, "16");
  EXPECT_EQ(rep.khz, "44.1");

  const std::string pcm = dir.path("a.pcm");
  // Headerless PCM does not store its rate, so the 48 expected below is what the tool assumes. The
  // 44.1 kHz source is resampled to fit that.
  ffmpeg({"-i", sources().cd_wav(), "-ar", "48000", "-f", "s16be", pcm});
  rep = report_of(pcm);
  EXPECT_EQ(rep.format, "pcm");
  EXPECT_EQ(rep.khz, "48");
}

}  // namespace
}  // namespace toolstest
