// Making discs from files generated at test time, probed and converted by the
// real console tool stand-ins, with scripted dialogs; the tracks on the disc
// are checked with ffprobe.
#include <gtest/gtest.h>

#include <cstdlib>

#include "convert/conversion_target.h"
#include "convert/i_surcode_encoder.h"
#include "convert/surcode_encoding.h"
#include "core/gbk_text.h"
#include "core/paths.h"
#include "core/tool_runner.h"
#include "disc/admission_tools.h"
#include "disc/admit_tracks.h"
#include "disc/make_disc.h"
#include "project/fit_to_placeholder.h"
#include "recording_disc_window.h"
#include "support/build_tree.h"
#include "support/desktop_lock.h"
#include "support/drive_folder.h"
#include "support/media_fixtures.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "test_library.h"

namespace lum {
namespace {

// Runs make_disc() on real audio files and reads the finished disc back. Members are constructed
// in the order declared, and ctx is built from the ones above it, so it has to follow them. Tests
// change tracks, window and work after ctx exists and rely on make_disc() seeing the changes.
struct MakeDiscE2E : ::testing::Test {
  testing::TempFolder tmp;
  WorkPaths work = testing::drive_in(tmp);  // the probe below takes its tools folder
  InstalledApps apps;
  bool command_running = false;
  std::vector<std::string> tracks;  // the disc's, in order
  disc_test::RecordingDiscWindow window;
  testing::ScriptedDialogs dialogs;
  testing::RecordingShell shell;
  ToolRunner runner;
  UnavailableSurCodeEncoder surcode;
  ToolTrackProbe probe{work.tools_folder()};
  ToolTrackConverter converter{surcode, work};
  FileSystemCopier copier;
  DiscMakerContext ctx{work, apps, command_running,  tracks, window,    dialogs, shell, runner,
                       probe,  converter, copier, disc_test::library(), ""};
  std::string out, music;

  void SetUp() override {
    ASSERT_TRUE(media::link_tool_stand_ins(work.tools_folder())) << "build lumarest_tools";
    work.output_root = out = tmp.make_folder("out/");
    for (const auto& t : conversion_targets()) tmp.make_folder(std::string("out/") + t.subfolder);
    for (const char* f : {"背景/", "光盘/", "音轨/"}) tmp.make_folder("out/" + G(f));
    // With a path for every program, the disc is made without the offer to install one, for which
    // no answer is scripted.
    for (auto& p : apps.paths) p = tmp.path() + "opt/app.exe";
    music = tmp.make_folder("music/");
    ctx.backgrounds_record = tmp.path() + "record.txt";
  }
  // Adds the file to the disc's track list as well, so the order of calls sets the track numbers.
  std::string tone(const std::string& name, const char* layout, int rate) {
    const std::string path = music + name;
    EXPECT_TRUE(media::make_tone(path, layout, rate, {"-c:a", "pcm_s16le"}));
    tracks.push_back(path);
    return path;
  }
  // Makes one disc and returns a summary per track of codec, rate and channels: dtsx48000x6 is DTS
  // at 48000 Hz with 6 channels. The save answer has to be queued before make_disc() asks for it.
  std::vector<std::string> made(DiscKind kind, SoundType sound) {
    window.opts.kind = kind;
    window.opts.sound = sound;
    dialogs.save_answers.push_back(out + G("光盘/") + "Disc");
    const std::string project = make_disc(ctx);
    std::vector<std::string> summaries;
    for (const auto& a :
         disc_test::project_texts(fs::read_file(project, 1 << 24).value_or(""), ProjectRole::Audio))
      summaries.push_back(media::stream_summary(folder_of(project) + a));  // beside the project
    return summaries;
  }
  std::string read(const std::string& p) const { return fs::read_file(p, 1 << 24).value_or("?"); }
  // Matches the end of a panel text, so callers can leave out what comes before it.
  bool said(const std::string& utf8_end) const {
    for (const auto& t : window.panel.texts)
      if (t.ends_with(G(utf8_end))) return true;
    return false;
  }
};

// Codec, rate and channel count come out the same for both tracks, so the byte comparison with the
// source is what proves that the 48 kHz file was copied.
TEST_F(MakeDiscE2E, AnAudioDvdConvertsA44kStereoWavAndCopiesA48kOne) {
  tone("cd.wav", "stereo", 44100);
  const std::string dvd = tone("dvd.wav", "stereo", 48000);
  EXPECT_EQ(made(DiscKind::AudioDvd, SoundType::Stereo),
            (std::vector<std::string>{"pcm_s16lex48000x2", "pcm_s16lex48000x2"}));
  // The name on the disc is padded to its placeholder's width, so the expected path has to be
  // built the same way.
  const std::string copy = out + G("光盘/") + "Disc/" +
                           fit_to_placeholder(track_path_placeholder(DiscKind::AudioDvd, 2),
                                              G("曲目/") + "02.Dvd") + ".wav";
  EXPECT_EQ(read(copy), read(dvd));
  EXPECT_TRUE(said("cd：正在转为WAV格式，请耐心等待……"));
  EXPECT_FALSE(fs::exists(out + "WAV(DVD)/00.wav"));  // the conversion went onto the disc
}

// Refusing one track does not stop the disc: the stereo file is reported and left out, and
// six.wav, 44100 Hz on input, is encoded at 48000.
TEST_F(MakeDiscE2E, ASurroundDtsDiscRefusesStereoAndEncodesSurround) {
  tone("stereo.wav", "stereo", 48000);
  tone("six.wav", "5.1", 44100);
  EXPECT_EQ(made(DiscKind::DtsAudioDvd, SoundType::Surround),
            std::vector<std::string>{"dtsx48000x6"});
  EXPECT_TRUE(said("stereo：立体声不能转为环绕声，选择混合声碟片制作模式可解决！"));
}

// Both calls use the same source and save name, so the change from 2 to 6 channels comes from the
// sound type.
TEST_F(MakeDiscE2E, AStereoDiscDownmixesAndAMixedDiscKeepsTheChannels) {
  tone("six.wav", "5.1", 48000);
  EXPECT_EQ(made(DiscKind::Ac3AudioDvd, SoundType::Stereo), std::vector<std::string>{"ac3x48000x2"});
  EXPECT_EQ(made(DiscKind::Ac3AudioDvd, SoundType::Mixed), std::vector<std::string>{"ac3x48000x6"});
}

// The file has a .wav name but holds DTS, so it is decoded to Music_temp.wav and encoded again;
// the temporary must be gone at the end.
TEST_F(MakeDiscE2E, ADtsCdWavIsRestoredThroughTranzcode) {
  const std::string path = music + "dtscd.wav";
  ASSERT_TRUE(media::make_dtswav(path));
  tracks.push_back(path);
  EXPECT_EQ(made(DiscKind::DtsAudioDvd, SoundType::Surround),
            std::vector<std::string>{"dtsx48000x6"});
  EXPECT_FALSE(fs::exists(out + "Music_temp.wav"));
}

TEST_F(MakeDiscE2E, ADiscMadeOnceIsInFormTheSecondTime) {
  tone("six.wav", "5.1", 48000);
  made(DiscKind::DtsAudioDvd, SoundType::Surround);
  const std::string copies = out + G("光盘/") + "Disc/" + G("曲目/");
  const std::string first = copies + fs::list_folder(copies, "*.dts", fs::EntryKind::Files).at(0);
  const std::string again = music + "again.dts";
  ASSERT_TRUE(fs::copy_file(first, again));
  tracks = {again};
  // The first disc's conversion message would otherwise still be in the list and make the last
  // check fail.
  window.panel.texts.clear();
  EXPECT_EQ(made(DiscKind::DtsAudioDvd, SoundType::Surround),
            std::vector<std::string>{"dtsx48000x6"});
  EXPECT_FALSE(said("格式，请耐心等待……"));  // copied, not converted
}

// DVD-Audio needs MLP: the track goes through the SurCode MLP stand-in on
// the X server of $DISPLAY, driven as the conversion run drives it.
TEST_F(MakeDiscE2E, ADvdAudioDiscEncodesItsTrackWithSurCodeMlp) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X server on $DISPLAY (scripts/test.sh starts Xvfb)";
  lum::testing::DesktopLock desktop_lock;
  // The stand-in finds the registry store the XDG way, as the program does.
  const std::string config = tmp.make_folder("config/");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv() may invalidate the pointer that getenv() returned.
  const std::string saved_xdg = xdg ? xdg : "";
  ::setenv("XDG_CONFIG_HOME", gbk_to_utf8(config).c_str(), 1);
  PlatformPaths paths;
  paths.home = work.drive_root;
  paths.registry_file = config + "lumarest/registry.sqlite";
  Platform platform(paths);
  apps.path(AppKind::SurCodeMlp) = lum::testing::surcode_dir() + "/surcodemlp.exe";
  SurCodeEncoder mlp(SurCodeContext{work, apps, window.panel, runner, platform});
  ToolTrackConverter real_converter{mlp, work};
  // A second context is needed because the fixture's converter is tied to the unavailable encoder;
  // the other parts are shared.
  DiscMakerContext real{work, apps, command_running,  tracks,         window, dialogs,              shell, runner,
                        probe,  real_converter, copier, disc_test::library(), ctx.backgrounds_record};

  tone("six.wav", "5.1", 48000);
  window.opts.kind = DiscKind::DvdAudio;
  window.opts.sound = SoundType::Surround;
  dialogs.save_answers.push_back(out + G("光盘/") + "Disc");
  const std::string project = make_disc(real);
  // Restored before the assertions, since a failed ASSERT returns at once and would leave the
  // temporary folder in the environment for later tests. An empty value and an unset one are both
  // restored as unset.
  if (saved_xdg.empty()) ::unsetenv("XDG_CONFIG_HOME");
  else ::setenv("XDG_CONFIG_HOME", saved_xdg.c_str(), 1);

  const auto audio =
      disc_test::project_texts(fs::read_file(project, 1 << 24).value_or(""), ProjectRole::Audio);
  ASSERT_EQ(audio.size(), 1u) << project;
  EXPECT_EQ(media::stream_summary(folder_of(project) + audio[0]), "mlpx48000x6");
  EXPECT_TRUE(said("six：正在转为MLP格式，请耐心等待……"));
  EXPECT_FALSE(fs::exists(out + "MLP(DVD-Audio)/00.mlp"));  // moved onto the disc
  EXPECT_TRUE(fs::list_folder(out + G("音轨/"), "*.wav", fs::EntryKind::Files).empty());
}

}  // namespace
}  // namespace lum
