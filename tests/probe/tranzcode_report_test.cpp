/*
 * Checks how a Tranzcode report is laid over stream details already read by eac3to, and which
 * files are worth asking Tranzcode about. Both tests walk a table and build a new StreamInfo for
 * each case, so no case depends on the one before. In the first table a field the report leaves
 * alone keeps its starting value, which makes a missed or ignored line visible. The second varies
 * path, channels, bit rate and sampling rate around values that match.
 */
#include "probe/tranzcode_report.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// The starting point is a plain stereo CD WAV. An expected "wav" or "2.0" below can therefore mean
// that the report changed nothing.
StreamInfo cd_wav() { return {"wav", "2.0", "0:00:01", "16", "1411", "44.1"}; }

// Values are lower-cased and lose their blanks, so "[L R C]" becomes "lrc". With two keys on one
// line the format value runs up to the next colon, giving "dtschannels", and the channels on that
// line are not read.
TEST(TranzcodeReport, LineRules) {
  struct {
    const char* name;
    const char* report;
    const char* format;
    const char* channels;
    bool answer;
  } cases[] = {
      {"dts_5_1", "FileType: DTS\r\nChannels: 6 [5.1]\r\n", "dts", "5.1", true},
      {"both_keys_on_one_line_sets_format_only", "FileType: DTS Channels: 6 [5.1]\r\n",
       "dtschannels", "2.0", false},
      {"only_channels_line", "Channels: 6 [5.1]", "wav", "5.1", true},
      {"stereo_bracket", "FileType: DTS\r\nChannels: 2 [2.0]\r\n", "dts", "2.0", false},
      {"non_numeric_bracket", "Channels: 6 [L R C]\r\n", "wav", "lrc", false},
      {"later_line_wins", "Channels: 2 [2.0]\r\nChannels: 6 [5.1]\r\n", "wav", "5.1", true},
      {"key_without_value", "FileType:\r\nChannels: 6\r\n", "wav", "2.0", false},
      {"closing_brackets_removed", "Channels:[5.1]]", "wav", "5.1", true},
      {"empty_output", "", "wav", "2.0", false},
      // Saved from our Tranzcode stand-in.
      {"stand_in_dtswav",
       "FileType: DTS\r\nChannels: 6 [5.1]\r\nSampleRate: 44100\r\nPacking: 16-bit\r\n", "dts",
       "5.1", true},
      {"stand_in_plain_wav", "FileType: WAV\r\nChannels: 2 [2.0]\r\nSampleRate: 44100\r\nBits: 16\r\n",
       "wav", "2.0", false},
      {"stand_in_error", "tranzcode: error: input is not a WAV file: /m/bad.wav\n", "wav", "2.0", false},
  };
  for (const auto& c : cases) {
    StreamInfo info = cd_wav();
    // The answer is true in the rows that end with 5.1 channels, and false for 2.0 and for text
    // that is no number.
    EXPECT_EQ(apply_tranzcode_report(c.report, info), c.answer) << c.name;
    EXPECT_EQ(info.format, c.format) << c.name;
    EXPECT_EQ(info.channels, c.channels) << c.name;
    // The other fields are eac3to's.
    EXPECT_EQ(info.duration, "0:00:01") << c.name;
    EXPECT_EQ(info.kbps, "1411") << c.name;
    EXPECT_EQ(info.khz, "44.1") << c.name;
  }
}

// All conditions must hold together: a matching extension in either case, 2.0 channels, 1411 kbps
// and 44.1 kHz. Each false row differs from the first row in one value only, so a failure points
// at the condition that broke. ".ts" passes as part of "dts" and ".av" as part of "wav".
TEST(TranzcodeReport, DtswavCandidate) {
  struct {
    const char* path;
    const char* channels;
    const char* kbps;
    const char* khz;
    bool want;
  } cases[] = {
      {"/m/a.wav", "2.0", "1411", "44.1", true},
      {"/m/a.DTS", "2.0", "1411", "44.1", true},
      // The extension only has to occur inside "[wav][dts]".
      {"/m/a.ts", "2.0", "1411", "44.1", true},
      {"/m/a.av", "2.0", "1411", "44.1", true},
      {"/m/a.mp3", "2.0", "1411", "44.1", false},
      {"/m/a.flac", "2.0", "1411", "44.1", false},
      {"/m/a.wav", "2.0", "1411", "48", false},
      {"/m/a.wav", "2.0", "1536", "44.1", false},
      {"/m/a.wav", "5.1", "1411", "44.1", false},
      {"/m/a.wav", "", "1411", "44.1", false},
  };
  for (const auto& c : cases) {
    StreamInfo info{"wav", c.channels, "", "16", c.kbps, c.khz};
    EXPECT_EQ(is_dtswav_candidate(c.path, info), c.want)
        << c.path << " " << c.channels << " " << c.kbps << " " << c.khz;
  }
}

}  // namespace
}  // namespace lum
