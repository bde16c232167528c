// Discs made by the disc maker from test tones, through the real console
// tool stand-ins, then imaged by the DVD-lab PRO stand-in's command line and
// read back with lsdvd, isoinfo and ffprobe.
#include <gtest/gtest.h>

#include "convert/conversion_target.h"
#include "convert/i_surcode_encoder.h"
#include "core/tool_runner.h"
#include "disc/admission_tools.h"
#include "disc/make_disc.h"
#include "disc/recording_disc_window.h"
#include "disc/test_library.h"
#include "disc_fixture.h"
#include "image_readers.h"
#include "model/authoring_disc.h"
#include "support/drive_folder.h"
#include "support/media_fixtures.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

using lum::DiscKind;
using lum::G;
namespace fs = lum::fs;

struct MadeDiscImage : ::testing::Test {
  lum::testing::TempFolder tmp;
  lum::WorkPaths work = lum::testing::drive_in(tmp);  // the probe below takes its tools folder
  lum::InstalledApps apps;
  bool command_running = false;
  std::vector<std::string> tracks;  // the disc's, in order
  lum::disc_test::RecordingDiscWindow window;
  lum::testing::ScriptedDialogs dialogs;
  lum::testing::RecordingShell shell;
  lum::ToolRunner runner;
  lum::UnavailableSurCodeEncoder surcode;
  lum::ToolTrackProbe probe{work.tools_folder()};
  lum::ToolTrackConverter converter{surcode, work};
  lum::FileSystemCopier copier;
  // Members are initialised in the order they are declared, so everything handed over here has to
  // stand above ctx.
  lum::DiscMakerContext ctx{work, apps, command_running,     tracks, window, dialogs,
                            shell,     runner, probe,  converter,
                            copier,    lum::disc_test::library(), ""};
  std::string out, music;

  void SetUp() override {
    // The tools have to be in place before a test converts or probes anything; a failed ASSERT in
    // SetUp keeps the test body from running.
    ASSERT_TRUE(lum::media::link_tool_stand_ins(work.tools_folder())) << "build lumarest_tools";
    // The output path has a space, quotation marks and Chinese characters in it, so each command
    // line built from it must quote and encode it properly.
    work.output_root = out = tmp.make_folder(G("输出 \"目录\"/"));
    for (const auto& t : lum::conversion_targets()) tmp.make_folder(G("输出 \"目录\"/") + t.subfolder);
    for (const char* f : {"背景/", "光盘/", "音轨/"}) tmp.make_folder(G("输出 \"目录\"/") + G(f));
    // Every application gets the same path; no file is put there.
    for (auto& p : apps.paths) p = tmp.path() + "opt/app.exe";
    music = tmp.make_folder("music/");
    ctx.backgrounds_record = tmp.path() + "record.txt";
  }
};

TEST_F(MadeDiscImage, ThreeTrackDiscsOfEachDvdLabKindImageAsThreeTitles) {
  struct Case {
    // The layout decides both the sound type set in the window and the channel count expected in
    // the VOB. source_codec is the depth of the WAV files, 16 bits unless a case says otherwise.
    DiscKind kind;
    const char* layout;
    const char* lsdvd_format;
    const char* vob_codec;
    const char* source_codec = "pcm_s16le";
  };
  const double lengths[] = {1.0, 2.0, 3.0};
  for (const Case c : {Case{DiscKind::DtsAudioDvd, "5.1", "dts", "dts"},
                       Case{DiscKind::Ac3AudioDvd, "5.1", "ac3", "ac3"},
                       Case{DiscKind::AudioDvd, "stereo", "lpcm", "pcm_dvd"},
                       // 24-bit 5.1 is past DVD-Video's LPCM rate: made 16-bit.
                       Case{DiscKind::AudioDvd, "5.1", "lpcm", "pcm_dvd", "pcm_s24le"}}) {
    SCOPED_TRACE(lum::disc_kind_info(c.kind).item);
    // The cases share one fixture, so the list is emptied; the tones take the same three paths
    // again.
    tracks.clear();
    for (int t = 0; t < 3; ++t) {
      const std::string path = music + G("曲 ") + std::to_string(t + 1) + ".wav";
      ASSERT_TRUE(lum::media::make_tone(path, c.layout, 48000, {"-c:a", c.source_codec}, lengths[t]));
      tracks.push_back(path);
    }
    window.opts.kind = c.kind;
    window.opts.sound = std::string(c.layout) == "stereo" ? lum::SoundType::Stereo : lum::SoundType::Surround;
    window.opts.picture_mode = lum::PictureMode::SingleBackground;
    // Two cases have the same kind, so the layout is needed to keep their projects and images
    // apart.
    const std::string name = std::string("Disc ") + std::to_string(static_cast<int>(c.kind)) +
                             c.layout;
    // The answer must be queued before make_disc runs, as nobody is there to reply to the save
    // dialog.
    dialogs.save_answers.push_back(out + G("光盘/") + name);
    const std::string project = lum::make_disc(ctx);
    ASSERT_FALSE(project.empty());
    const std::string image = tmp.path() + name + ".iso";
    const auto run = test::run_stand_in("dvdlabpro.exe", {lum::media::q(project), "--image", lum::media::q(image)});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto titles = test::lsdvd_titles(image);
    ASSERT_EQ(titles.size(), 3u);
    for (int t = 0; t < 3; ++t) {
      EXPECT_NEAR(titles[t].seconds, lengths[t], 1.0);
      EXPECT_EQ(titles[t].format, c.lsdvd_format);
    }
    const std::string vob = tmp.path() + "made.vob";
    ASSERT_FALSE(test::extract(image, "/VIDEO_TS/VTS_01_1.VOB;1", vob).empty());
    const std::string channels = std::string(c.layout) == "stereo" ? "x2" : "x6";
    // For the DTS case the whole string is "dtsx48000x6": codec, rate and channels.
    EXPECT_EQ(lum::media::stream_summary(vob), std::string(c.vob_codec) + "x48000" + channels);
    if (c.kind == DiscKind::DtsAudioDvd) {
      OpenResult opened = open_authoring_disc(project, lum::ProjectFamily::DvdLab);
      ASSERT_TRUE(opened.disc);
      std::string frames;
      // The tracks are joined in disc order, because the one VOB read above holds the audio of all
      // three titles in a row.
      for (const auto& t : opened.disc->tracks) frames += fs::read_file(t.audio, 1 << 26).value_or("");
      const std::string carried = tmp.path() + "carried.dts";
      // With -c copy ffmpeg only unwraps the stream, so the bytes can be compared with those of
      // the project's files.
      ASSERT_TRUE(lum::media::run_ffmpeg({"-i", lum::media::q(vob), "-map", "0:a:0", "-c", "copy", "-f", "dts",
                                          lum::media::q(carried)}));
      EXPECT_TRUE(fs::read_file(carried, 1 << 26).value_or("") == frames) << "DTS frames unchanged";
    }
  }
}

}  // namespace
}  // namespace lumauth
