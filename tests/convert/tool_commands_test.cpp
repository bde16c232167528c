/*
 * Checks the exact command lines built for the external encoders, without running any of them. The
 * tests pass a tools folder, paths, channel counts and sample rates to the builder functions, then
 * compare the text form of each command and, in places, its argument vector. The text puts quotes
 * around the program and the paths, while the argument vector holds the bare strings. A target may
 * need no command, one, or two that are linked by an intermediate file.
 */
#include "convert/tool_commands.h"

#include <gtest/gtest.h>

#include "core/encoding.h"

namespace lum {
namespace {

// The folder ends in a slash because the builders put the program name straight after it.
const std::string kTools = "/home/u/Encoder/";
// The quotes and the blank at the end belong to the expected text, so the arguments can be
// appended directly.
const std::string kEac3to = "\"/home/u/Encoder/eac3to.exe\" ";

// The order of the commands is kept, so a comparison also checks which step runs first.
std::vector<std::string> texts(const EncoderSteps& s) {
  std::vector<std::string> t;
  for (const auto& c : s.commands) t.push_back(c.text());
  return t;
}

TEST(ToolCommands, DtsDvdStepMatchesTheKnownLine) {
  auto steps = encoder_steps(kTools, conversion_target(2), "/m/a.wav", "/out/DTS(DVD)/", "a", 2.0,
                             44100);
  EXPECT_EQ(texts(steps), (std::vector<std::string>{
                              "\"/home/u/Encoder/eac3to.exe\" \"/m/a.wav\" "
                              "\"/out/DTS(DVD)/a.dts\" -1536 -resampleTo48000 -down6"}));
  // The same command as separate arguments: the quotes are gone and each option is an element of
  // its own.
  EXPECT_EQ(steps.commands[0].argv(),
            (std::vector<std::string>{"/home/u/Encoder/eac3to.exe", "/m/a.wav",
                                      "/out/DTS(DVD)/a.dts", "-1536", "-resampleTo48000",
                                      "-down6"}));
  EXPECT_TRUE(steps.intermediate.empty());
}

// Targets 1 and 3, DTS for CD and MLP, yield no steps here because they go through SurCode. For
// target 5 the rate picks the result: 88200 and 96000 Hz go to 96000, while 44100, 48000 and an
// unknown 0 go to 48000. Targets 7 and 8 need one step for a stereo WAV and two for anything else,
// and the extension may be in capitals, as in "a.WAV".
TEST(ToolCommands, EncoderStepsPerTarget) {
  const std::string s = "/m/a.wav", t = "a";
  struct {
    int target;
    const char* source;
    double channels;
    long long rate;
    std::vector<std::string> want;
    // With two steps this is the file that the first command writes and the second one reads. With
    // fewer it is empty.
    const char* intermediate;
  } cases[] = {
      {1, "/m/a.wav", 2, 44100, {}, ""},
      {3, "/m/a.wav", 6, 48000, {}, ""},
      {4, "/m/a.wav", 6, 48000,
       {kEac3to + "\"/m/a.wav\" \"/o/F/a.wav\" -downStereo -resampleTo44100 -down16"}, ""},
      {5, "/m/a.wav", 2, 44100, {kEac3to + "\"/m/a.wav\" \"/o/F/a.wav\" -resampleTo48000"}, ""},
      {5, "/m/a.wav", 2, 48000, {kEac3to + "\"/m/a.wav\" \"/o/F/a.wav\" -resampleTo48000"}, ""},
      {5, "/m/a.wav", 2, 0, {kEac3to + "\"/m/a.wav\" \"/o/F/a.wav\" -resampleTo48000"}, ""},
      {5, "/m/a.flac", 6, 88200, {kEac3to + "\"/m/a.flac\" \"/o/F/a.wav\" -resampleTo96000"}, ""},
      {5, "/m/a.flac", 6, 96000, {kEac3to + "\"/m/a.flac\" \"/o/F/a.wav\" -resampleTo96000"}, ""},
      {6, "/m/a.wav", 6, 48000,
       {kEac3to + "\"/m/a.wav\" \"/o/F/a.ac3\" -448 -resampleTo48000 -down6"}, ""},
      // Stereo WAV: Monkey's Audio and LAME read the source itself.
      {7, "/m/a.wav", 2, 44100, {"\"/home/u/Encoder/mac.exe\" \"/m/a.wav\" \"/o/F/a.ape\" -c3000"}, ""},
      {8, "/m/a.WAV", 2, 44100, {"\"/home/u/Encoder/lame.exe\" \"/m/a.WAV\" \"/o/F/a.mp3\" -b320"}, ""},
      // Multichannel or not a WAV: a stereo intermediate first.
      {7, "/m/a.wav", 5.1, 48000,
       {kEac3to + "\"/m/a.wav\" \"/o/F/a.wav\" -downStereo -resampleTo44100 -down16",
        "\"/home/u/Encoder/mac.exe\" \"/o/F/a.wav\" \"/o/F/a.ape\" -c3000"},
       "/o/F/a.wav"},
      {8, "/m/a.flac", 2, 44100,
       {kEac3to + "\"/m/a.flac\" \"/o/F/a.wav\" -downStereo -resampleTo44100 -down16",
        "\"/home/u/Encoder/lame.exe\" \"/o/F/a.wav\" \"/o/F/a.mp3\" -b320"},
       "/o/F/a.wav"},
      {9, "/m/a.wav", 6, 48000, {kEac3to + "\"/m/a.wav\" \"/o/F/a.flac\""}, ""},
      {10, "/m/a.wav", 6, 48000, {kEac3to + "\"/m/a.wav\" \"/o/F/a.m4a\""}, ""},
      {11, "/m/a.wav", 6, 48000, {kEac3to + "\"/m/a.wav\" \"/o/F/a.pcm\""}, ""},
  };
  for (const auto& c : cases) {
    auto steps = encoder_steps(kTools, conversion_target(c.target), c.source, "/o/F/", t,
                               c.channels, c.rate);
    EXPECT_EQ(texts(steps), c.want) << c.target << " " << c.source << " " << c.rate;
    EXPECT_EQ(steps.intermediate, c.intermediate) << c.target << " " << c.source;
  }
}

// Blanks, "$(x)" and backquotes would have a meaning in a shell. They must pass through unchanged,
// neither escaped nor split, so the command still has exactly three arguments.
TEST(ToolCommands, BlanksAndChineseStayInsideTheQuotes) {
  const std::string title = G("我的 歌 $(x) `y`");
  auto steps = encoder_steps(kTools, conversion_target(9), "/m/" + title + ".wav", "/o/FLAC/",
                             title, 2, 44100);
  EXPECT_EQ(steps.commands[0].text(),
            kEac3to + "\"/m/" + title + ".wav\" \"/o/FLAC/" + title + ".flac\"");
  auto argv = steps.commands[0].argv();
  ASSERT_EQ(argv.size(), 3u);
  // The title went in through G, but the argument is compared with the plain literal. The argument
  // vector therefore holds the text in the encoding of this source file, unlike the command text
  // above.
  EXPECT_EQ(argv[1], "/m/我的 歌 $(x) `y`.wav");
}

// These commands run before an encoder or only split a track. For MLP a 44100 Hz source is
// resampled to 48000 Hz, while 48000 and 96000 Hz sources get no resampling option. Extraction by
// eac3to names a ".wavs" target, and the one by tranzcode a ".wav" target.
TEST(ToolCommands, PreStepsAndChannelExtraction) {
  const std::string k = G("/o/音轨/");
  struct {
    ToolCommand got;
    std::string want;
  } cases[] = {
      {ape_decode_command(kTools, "/m/a.ape", "/o/MP3/Music_temp.wav"),
       "\"/home/u/Encoder/mac.exe\" \"/m/a.ape\" \"/o/MP3/Music_temp.wav\" -d"},
      {dtswav_restore_command(kTools, "/m/a.wav", "/o/AC3(DVD)/Music_temp.wav"),
       "\"/home/u/Encoder/tranzcode.exe\" \"/m/a.wav\" \"/o/AC3(DVD)/Music_temp.wav\" /mch"},
      {surcode_dts_extraction_command(kTools, "/m/a.wav", k, "a"),
       kEac3to + "\"/m/a.wav\" \"" + k + "a.wavs\" -down6 -resampleTo44100"},
      {surcode_mlp_extraction_command(kTools, "/m/a.wav", k, "a", 44100),
       kEac3to + "\"/m/a.wav\" \"" + k + "a.wavs\" -down6 -resampleTo48000"},
      {surcode_mlp_extraction_command(kTools, "/m/a.wav", k, "a", 48000),
       kEac3to + "\"/m/a.wav\" \"" + k + "a.wavs\" -down6"},
      {surcode_mlp_extraction_command(kTools, "/m/a.wav", k, "a", 96000),
       kEac3to + "\"/m/a.wav\" \"" + k + "a.wavs\" -down6"},
      {track_extraction_command(kTools, "/m/a.dts", k, "a"),
       kEac3to + "\"/m/a.dts\" \"" + k + "a.wavs\""},
      {dtswav_track_extraction_command(kTools, "/m/a.wav", k, "a"),
       "\"/home/u/Encoder/tranzcode.exe\" \"/m/a.wav\" \"" + k + "a.wav\""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got.text(), c.want);
}

// The downmix options are appended after those of the format, so each pair of rows differs only in
// its ending. Wav16 is Wav with a reduction to 16 bits, and MlpDownmix has no resampling option,
// so nothing in its command changes the sample rate.
TEST(ToolCommands, DiscMakerVariants) {
  const std::string dm = " -downDpl -mixlfe -phaseShift";
  struct {
    DiscTrackFormat format;
    bool downmix;
    std::string want;
  } cases[] = {
      {DiscTrackFormat::Dts, false, "\"/o/DTS(DVD)/01.dts\" -1536 -resampleTo48000 -down6"},
      {DiscTrackFormat::Dts, true, "\"/o/DTS(DVD)/01.dts\" -1536 -resampleTo48000 -down6" + dm},
      {DiscTrackFormat::Ac3, false, "\"/o/AC3(DVD)/01.ac3\" -448 -resampleTo48000 -down6"},
      {DiscTrackFormat::Ac3, true, "\"/o/AC3(DVD)/01.ac3\" -448 -resampleTo48000 -down6" + dm},
      {DiscTrackFormat::Wav, false, "\"/o/WAV(DVD)/01.wav\" -resampleTo48000"},
      {DiscTrackFormat::Wav, true, "\"/o/WAV(DVD)/01.wav\" -resampleTo48000" + dm},
      {DiscTrackFormat::Wav16, false, "\"/o/WAV(DVD)/01.wav\" -resampleTo48000 -down16"},
      {DiscTrackFormat::MlpDownmix, true, "\"/o/MLP(DVD-Audio)/01.wav\"" + dm},
  };
  // The source path and the track name "01" are the same for all rows, so only the format and the
  // downmix flag can change the result.
  for (const auto& c : cases)
    EXPECT_EQ(disc_track_command(kTools, c.format, "/o/Music_temp.wav", "/o/", "01", c.downmix).text(),
              kEac3to + "\"/o/Music_temp.wav\" " + c.want);
}

}  // namespace
}  // namespace lum
