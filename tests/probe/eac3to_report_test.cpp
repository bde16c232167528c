#include "probe/eac3to_report.h"

#include <gtest/gtest.h>

#include "core/encoding.h"

namespace lum {
namespace {

struct ReportCase {
  const char* name;
  std::string report;  // GBK, as the tool printed it
  std::string path;
  StreamInfo want;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class Eac3toReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Eac3toReport, Fields) {
  const ReportCase& c = GetParam();
  StreamInfo got = parse_eac3to_report(c.report, c.path);
  EXPECT_EQ(got.format, c.want.format);
  EXPECT_EQ(got.channels, c.want.channels);
  EXPECT_EQ(got.duration, c.want.duration);
  EXPECT_EQ(got.bits, c.want.bits);
  EXPECT_EQ(got.kbps, c.want.kbps);
  EXPECT_EQ(got.khz, c.want.khz);
}

INSTANTIATE_TEST_SUITE_P(
    HandMade, Eac3toReport,
    ::testing::Values(
        ReportCase{"worked_example", "WAV, 2.0 channels, 0:03:45, 16 bits, 1411kbps, 44.1kHz",
                   "/m/a.wav", {"wav", "2.0", "0:03:45", "16", "1411", "44.1"}},
        ReportCase{"noise_before_format_word", "\b\b\b\b 12% DTS, 5.1 channels, 1509kbps",
                   "/m/a.dts", {"dts", "5.1", "", "", "1509", ""}},
        // Blanks inside words go, and only the word before "(" is the format.
        ReportCase{"format_word_then_parenthesis",
                   "DTS Master Audio (with core), 7.1 channels, 24 bits", "/m/a.dtshd",
                   {"dtsmasteraudio", "7.1", "", "24", "", ""}},
        ReportCase{"second_channels_piece_wins",
                   "AC3, 5.1 channels, 0:01:00, 448kbps, 48kHz, 2.0 channels", "/m/a.ac3",
                   {"ac3", "2.0", "0:01:00", "", "448", "48"}},
        // "48khz(core:dts" holds a colon, so it is taken for a play time.
        ReportCase{"colon_and_khz_is_duration",
                   "DTS, 5.1 channels, 0:00:01, 24 bits, 1509kbps, 48kHz (core: DTS, 1509kbps, "
                   "44.1kHz)",
                   "/m/a.dts", {"dts", "5.1", "48khz(core:dts", "24", "1509", "44.1"}},
        // Channels are looked for before the colon of a play time.
        ReportCase{"channels_and_colon_is_channels", "WAV, 0:00:01, 2.0 channels (L:R), 16 bits",
                   "/m/a.wav", {"wav", "2.0", "0:00:01", "16", "", ""}},
        // Over two streams the last piece of each kind is the one kept.
        ReportCase{"last_bits_kbps_khz_win",
                   "MKV, FLAC, 2.0 channels, 0:00:01, 16 bits, 1411kbps, 44.1kHz, AC3, 5.1 "
                   "channels, 24 bits, 448kbps, 48kHz",
                   "/m/a.mkv", {"mkv", "5.1", "0:00:01", "24", "448", "48"}},
        ReportCase{"spaces_inside_numbers", "FLAC, 5.1 channels, 0:00:01, 2 4 bits, 4 608kbps, 9 6 kHz",
                   "/m/a.flac", {"flac", "5.1", "0:00:01", "24", "4608", "96"}},
        ReportCase{"ape_without_channel_piece", "APE, 0:00:02, 16 bits, 44.1kHz", "/m/a.APE",
                   {"ape", "2.0", "0:00:02", "16", "", "44.1"}},
        ReportCase{"ape_is_always_stereo", "APE, 5.1 channels", "/m/b.ape", {"ape", "2.0", "", "", "", ""}},
        ReportCase{"full_width_digits_and_blanks",
                   G("WAV，　２．０ channels, ０：０３：４５, １６ bits, １４１１kbps, ４４．１kHz"),
                   "/m/a.wav", {"wav", "2.0", "0:03:45", "16", "1411", "44.1"}},
        // Lower case comes before half width, so a full-width "ＫＨＺ" stays
        // upper case and is no keyword.
        ReportCase{"lower_case_before_half_width", G("WAV, 2.0 channels, 48ＫＨＺ"), "/m/a.wav",
                   {"wav", "2.0", "", "", "", ""}},
        ReportCase{"no_comma_at_all", "Error: can't open (no such file)\r\n", "/m/a.wav",
                   {"error:can'topen", "", "", "", "", ""}},
        ReportCase{"empty_output", "", "/m/a.wav", {"", "", "", "", "", ""}},
        ReportCase{"empty_output_ape", "", "/m/a.ape", {"", "2.0", "", "", "", ""}},
        // A piece may span lines: the container line runs into the track line.
        ReportCase{"piece_spans_line_break",
                   "MKV, 1 audio track, 0:00:01\r\n1: FLAC, 2.0 channels, 16 bits, 44.1kHz",
                   "/m/a.mkv", {"mkv", "2.0", "0:00:01\r\n1:flac", "16", "", "44.1"}},
        ReportCase{"keyword_at_piece_start", "WAV,channels,bits", "/m/a.wav",
                   {"wav", "", "", "", "", ""}},
        ReportCase{"first_piece_without_letter", "12(3), 2.0 channels", "/m/a.wav",
                   {"12", "2.0", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reports saved from our eac3to stand-in (the tool ends its report with a
// line feed; errors go to standard error, captured after the report).
INSTANTIATE_TEST_SUITE_P(
    StandIn, Eac3toReport,
    ::testing::Values(
        ReportCase{"cd_wav", "WAV, 2.0 channels, 0:00:00, 16 bits, 1411kbps, 44.1kHz\n", "/m/cd.wav",
                   {"wav", "2.0", "0:00:00", "16", "1411", "44.1"}},
        ReportCase{"flac_5_1", "FLAC, 5.1 channels, 0:00:00, 16 bits, 827kbps, 48kHz\n", "/m/a.flac",
                   {"flac", "5.1", "0:00:00", "16", "827", "48"}},
        ReportCase{"ac3", "AC3, 5.1 channels, 0:00:00, 448kbps, 48kHz\n", "/m/a.ac3",
                   {"ac3", "5.1", "0:00:00", "", "448", "48"}},
        ReportCase{"mkv", "MKV, FLAC, 2.0 channels, 0:00:00, 16 bits, 48kHz\n", "/m/a.mkv",
                   {"mkv", "2.0", "0:00:00", "16", "", "48"}},
        ReportCase{"ape", "APE, 2.0 channels, 0:00:00, 16 bits, 181kbps, 44.1kHz\n", "/m/a.ape",
                   {"ape", "2.0", "0:00:00", "16", "181", "44.1"}},
        ReportCase{"unreadable", "eac3to: error: unrecognised input: /m/bad.wav\n", "/m/bad.wav",
                   {"eac3to:error:unrecognisedinput:/m/bad.wav\n", "", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StreamNumbers, LeadingNumberRule) {
  struct {
    const char* channels;
    double count;
    const char* khz;
    long long hz;
  } cases[] = {
      {"2.0", 2.0, "44.1", 44100}, {"5.1", 5.1, "48", 48000}, {"", 0.0, "", 0},
      {"7.1ch", 7.1, "96", 96000}, {"x2", 0.0, "88.2", 88200}, {"-1", -1.0, "44.1khz)", 44100},
      // Rates no audio has are bad input: unknown, never an out-of-range cast.
      {"2.0", 2.0, "1e400", 0}, {"2.0", 2.0, "-0.001", 0}, {"2.0", 2.0, "9e15", 0},
  };
  for (const auto& c : cases) {
    StreamInfo info;
    info.channels = c.channels;
    info.khz = c.khz;
    EXPECT_DOUBLE_EQ(channel_count_of(info), c.count) << c.channels;
    EXPECT_EQ(sample_rate_hz_of(info), c.hz) << c.khz;
  }
}

}  // namespace
}  // namespace lum
