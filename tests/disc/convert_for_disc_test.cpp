/*
 * Runs single-track conversions for a disc against a fake tool runner and a fake MLP encoder, and
 * compares the exact command lines, output paths and leftover files. The fixture builds the output
 * tree in a temporary folder, convert() packs its arguments into a DiscConversion, and the fakes
 * write small files so that success can be judged from what is on disk. A result of "" means
 * failure; otherwise it is the path of the finished file.
 */
#include "disc/convert_for_disc.h"

#include <gtest/gtest.h>

#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "support/temp_folder.h"
#include "support/tool_runner_doubles.h"

namespace lum {
namespace {

// Plays SurCode MLP: records the call and writes its output.
struct RecordingMlp : ISurCodeEncoder {
  std::string output_root;
  std::vector<std::string> calls;
  bool encode_dts(const std::string&, const std::string&) override { return false; }
  bool encode_mlp(const std::string& source, const std::string& title, long long rate) override {
    calls.push_back(source + " " + title + " " + std::to_string(rate));
    return fs::write_file(output_root + "MLP(DVD-Audio)/" + title + ".mlp", "mlp");
  }
};

struct ConvertForDisc : ::testing::Test {
  testing::TempFolder tmp;
  WorkPaths work;
  doubles::ScriptRunner runner;
  RecordingMlp mlp;
  std::string o, e;  // output root, tools folder

  void SetUp() override {
    work.drive_root = tmp.make_folder("drive/");
    work.output_root = o = tmp.make_folder("out/");
    e = work.tools_folder();
    for (const char* f : {"DTS(DVD)/", "AC3(DVD)/", "WAV(DVD)/", "MLP(DVD-Audio)/"})
      tmp.make_folder(std::string("out/") + f);
    // The fake writes where the conversion looks for its result, so it needs the same output root
    // as work.
    mlp.output_root = o;
    // Every tool writes its last file argument.
    runner.script = [](const ToolCommand& c) {
      fs::write_file(c.files.back(), "made");
      return std::string();
    };
  }
  // The track index is fixed at 0, which is why the outputs below are named 00.
  std::string convert(const std::string& source, TargetId target, bool dtswav, int channels,
                       SoundType sound, long long rate = 48000) {
    return convert_track_for_disc(runner, mlp, work,
                                  DiscConversion{source, 0, target, dtswav, rate, channels, sound});
  }
};

// The downmix options appear when a Stereo disc gets more than 2 channels: the 3-channel and
// 6-channel cases have them, the 2-channel cases do not, and a Mixed disc keeps 6 channels without
// them.
TEST_F(ConvertForDisc, EachFormatRunsItsCommandLine) {
  // The blank and the non-ASCII character in the path check that it reaches the tool quoted and
  // unaltered.
  const std::string s = "/music/a b/曲.flac";
  const std::string mix = " -downDpl -mixlfe -phaseShift";
  struct {
    TargetId target;
    int channels;
    SoundType sound;
    const char* output;
    std::string options;
  } cases[] = {
      {TargetId::DtsDvd, 6, SoundType::Surround, "DTS(DVD)/00.dts", " -1536 -resampleTo48000 -down6"},
      {TargetId::DtsDvd, 6, SoundType::Stereo, "DTS(DVD)/00.dts", " -1536 -resampleTo48000 -down6" + mix},
      {TargetId::DtsDvd, 2, SoundType::Stereo, "DTS(DVD)/00.dts", " -1536 -resampleTo48000 -down6"},
      {TargetId::DtsDvd, 6, SoundType::Mixed, "DTS(DVD)/00.dts", " -1536 -resampleTo48000 -down6"},
      {TargetId::Ac3, 5, SoundType::Surround, "AC3(DVD)/00.ac3", " -448 -resampleTo48000 -down6"},
      {TargetId::Ac3, 3, SoundType::Stereo, "AC3(DVD)/00.ac3", " -448 -resampleTo48000 -down6" + mix},
      {TargetId::WavDvd, 2, SoundType::Stereo, "WAV(DVD)/00.wav", " -resampleTo48000"},
      {TargetId::WavDvd, 6, SoundType::Stereo, "WAV(DVD)/00.wav", " -resampleTo48000" + mix},
      // 5.1 in 24 bits is past DVD-Video's LPCM rate: 16 bits.
      {TargetId::WavDvd, 5, SoundType::Surround, "WAV(DVD)/00.wav", " -resampleTo48000 -down16"},
      {TargetId::WavDvd, 4, SoundType::Surround, "WAV(DVD)/00.wav", " -resampleTo48000"},
  };
  for (const auto& c : cases) {
    runner.runs.clear();
    EXPECT_EQ(convert(s, c.target, false, c.channels, c.sound), o + c.output);
    EXPECT_EQ(runner.texts(), std::vector<std::string>{"\"" + e + "eac3to.exe\" \"" + s + "\" \"" +
                                                       o + c.output + "\"" + c.options})
        << c.output << " " << c.channels;
    EXPECT_FALSE(runner.runs[0].capture);
  }
  EXPECT_TRUE(mlp.calls.empty());
}

// Six channels on a Surround disc go straight to the encoder with no tool run. On a Stereo disc
// eac3to first writes 00.wav, and the encoder reads that instead of the source. The rate is handed
// on as given, 96000 or 44100, with no resample option.
TEST_F(ConvertForDisc, MlpIsEncodedBySurCodeAfterAnyDownmix) {
  const std::string s = "/music/six.wav";
  EXPECT_EQ(convert(s, TargetId::Mlp, false, 6, SoundType::Surround, 96000), o + "MLP(DVD-Audio)/00.mlp");
  EXPECT_TRUE(runner.runs.empty());
  EXPECT_EQ(mlp.calls, std::vector<std::string>{s + " 00 96000"});

  mlp.calls.clear();
  EXPECT_EQ(convert(s, TargetId::Mlp, false, 6, SoundType::Stereo, 44100), o + "MLP(DVD-Audio)/00.mlp");
  const std::string wav = o + "MLP(DVD-Audio)/00.wav";
  EXPECT_EQ(runner.texts(), std::vector<std::string>{"\"" + e + "eac3to.exe\" \"" + s + "\" \"" +
                                                     wav + "\" -downDpl -mixlfe -phaseShift"});
  EXPECT_EQ(mlp.calls, std::vector<std::string>{wav + " 00 44100"});
  EXPECT_TRUE(fs::exists(wav));  // the downmix stays
}

TEST_F(ConvertForDisc, ADtsWavIsDecodedFirstAndItsTemporaryWavRemoved) {
  const std::string s = "/music/dtscd.wav", temp = o + "Music_temp.wav";
  // A leftover under the temporary name must not stop the conversion, and the file is gone
  // afterwards.
  fs::write_file(temp, "older");
  EXPECT_EQ(convert(s, TargetId::Ac3, true, 5, SoundType::Surround), o + "AC3(DVD)/00.ac3");
  EXPECT_EQ(runner.texts(),
            (std::vector<std::string>{
                "\"" + e + "tranzcode.exe\" \"" + s + "\" \"" + temp + "\" /mch",
                "\"" + e + "eac3to.exe\" \"" + temp + "\" \"" + o +
                    "AC3(DVD)/00.ac3\" -448 -resampleTo48000 -down6"}));
  EXPECT_FALSE(fs::exists(temp));
}

TEST_F(ConvertForDisc, NoOutputOrAnEmptyOneIsAFailure) {
  // A stale output would look like success when the tool writes nothing, so the conversion has to
  // remove it before judging the result.
  fs::write_file(o + "DTS(DVD)/00.dts", "an older conversion");
  runner.script = nullptr;  // the tool writes nothing
  EXPECT_EQ(convert("/music/a.wav", TargetId::DtsDvd, false, 6, SoundType::Surround), "");
  EXPECT_FALSE(fs::exists(o + "DTS(DVD)/00.dts"));  // the older one was not taken
  runner.script = [](const ToolCommand& c) {
    fs::write_file(c.files.back(), "");
    return std::string();
  };
  EXPECT_EQ(convert("/music/a.wav", TargetId::WavDvd, false, 6, SoundType::Surround), "");
  EXPECT_EQ(convert("/music/a.wav", TargetId::Flac, false, 6, SoundType::Surround), "");
}

// The sources are the DTS output path itself and the temporary WAV's path, where clearing old
// files would destroy the input. Both are refused before a tool runs, the second even though
// dtswav is false.
TEST_F(ConvertForDisc, AMusicFileWhereTheConversionWritesIsLeftAlone) {
  for (const std::string& source :
       {o + "DTS(DVD)/00.dts", o + "Music_temp.wav"}) {
    fs::write_file(source, "the user's music");
    runner.runs.clear();
    EXPECT_EQ(convert(source, TargetId::DtsDvd, false, 6, SoundType::Surround), "");
    EXPECT_TRUE(runner.runs.empty());
    EXPECT_EQ(fs::read_file(source, 100).value_or(""), "the user's music");
  }
}

}  // namespace
}  // namespace lum
