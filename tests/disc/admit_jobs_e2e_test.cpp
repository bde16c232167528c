// Admission with its tracks probed and converted side by side by the real
// tool stand-ins: the disc's ends while conversions run ahead, and a stop.
#include <gtest/gtest.h>

#include "convert/conversion_target.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/tool_runner.h"
#include "disc/admission_tools.h"
#include "disc/admit_tracks.h"
#include "disc_fixture.h"
#include "support/drive_folder.h"
#include "support/jobs_setting.h"
#include "support/media_fixtures.h"
#include "support/process_state.h"
#include "support/recording_work_panel.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace lum {
namespace {

struct AdmitJobsE2E : ::testing::Test {
  testing::TempFolder tmp;
  WorkPaths work = testing::drive_in(tmp);  // the probe below takes its tools folder
  testing::RecordingWorkPanel panel;
  testing::ScriptedDialogs dialogs;
  ToolRunner runner;
  UnavailableSurCodeEncoder surcode;
  ToolTrackProbe probe{work.tools_folder()};
  ToolTrackConverter converter{surcode, work};
  disc_test::PlannedCopier copier;
  AdmissionContext tools{panel, dialogs, probe, converter, copier, runner, [] { return true; }};
  testing::JobsSetting jobs{4};
  DiscOptions options;
  std::string disc, music;
  std::vector<std::string> paths;

  void SetUp() override {
    ASSERT_TRUE(media::link_tool_stand_ins(work.tools_folder())) << "build lumarest_tools";
    work.output_root = tmp.make_folder("out/");
    for (const auto& t : conversion_targets()) tmp.make_folder(std::string("out/") + t.subfolder);
    disc = tmp.make_folder("disc/");
    tmp.make_folder("disc/" + G("曲目/"));
    music = tmp.make_folder("music/");
    // Stereo CD tones: an Audio-DVD takes them only at 48 kHz.
    options.kind = DiscKind::AudioDvd;
    options.sound = SoundType::Stereo;
  }
  // `n` copies of one CD tone of `seconds`.
  void tones(int n, double seconds) {
    const std::string first = music + "t000.wav";
    ASSERT_TRUE(media::make_tone(first, "stereo", 44100, {"-c:a", "pcm_s16le"}, seconds));
    const std::string bytes = fs::read_file(first, 1 << 28).value_or("");
    for (int i = 0; i < n; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "t%03d.wav", i);
      if (i > 0) fs::write_file(music + name, bytes);
      paths.push_back(music + name);
    }
  }
  // What the conversions left in the output folder.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> files = fs::list_folder(work.output_root + "WAV(DVD)/", "*", fs::EntryKind::Files);
    for (const auto& f : fs::list_folder(work.output_root, "*", fs::EntryKind::Files)) files.push_back(f);
    return files;
  }
  // The tracks' first texts come in list order.
  void expect_texts_in_list_order() const {
    int last = -1;
    for (const auto& t : panel.texts) {
      if (!text::contains(t, G("：检测是否符合"))) continue;
      const int number = std::stoi(t.substr(1, 3));
      EXPECT_EQ(number, last + 1) << gbk_to_utf8(t);
      last = number;
    }
  }
};

TEST_F(AdmitJobsE2E, NinetyNineTracksEndTheDiscAndTheConversionsAheadGo) {
  tones(104, 0.1);
  const Admission admitted = admit_disc_tracks(paths, options, disc, 99, tools);
  ASSERT_EQ(admitted.tracks.size(), 99u);
  for (int i = 0; i < 99; ++i) {
    EXPECT_EQ(admitted.tracks[static_cast<size_t>(i)].source_path, paths[static_cast<size_t>(i)]);
    EXPECT_EQ(admitted.tracks[static_cast<size_t>(i)].number, i + 1);
  }
  EXPECT_EQ(media::stream_summary(admitted.tracks[98].disc_path + ".wav"), "pcm_s16lex48000x2");
  EXPECT_EQ(admitted.left_out.size(), 5u);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
  EXPECT_EQ(fs::list_folder(disc + G("曲目/"), "*", fs::EntryKind::Files).size(), 99u);
  expect_texts_in_list_order();
}

TEST_F(AdmitJobsE2E, AFullDvd5EndsAdmissionWhileConversionsRunAhead) {
  tones(8, 20);
  copier.other_size = int64_t{2} << 30;  // every track fills 2 GB of the disc
  const Admission admitted = admit_disc_tracks(paths, options, disc, 99, tools);
  EXPECT_EQ(admitted.tracks.size(), 3u);  // over 4.1 GB with the third
  EXPECT_EQ(admitted.left_out.size(), 5u);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
  EXPECT_EQ(testing::running_children("eac3to.exe"), 0);
  expect_texts_in_list_order();
}

TEST_F(AdmitJobsE2E, AStopEndsEveryConversionAndKeepsNoneOfThem) {
  // Long enough that no track is through before four tools run, even on a
  // busy machine.
  tones(6, 90);
  // As closing the disc window does once four conversions run.
  testing::WhenChildrenRun stop("eac3to.exe", 4, [&] { runner.request_stop(); });
  const Admission admitted = admit_disc_tracks(paths, options, disc, 99, tools);
  EXPECT_TRUE(stop.acted()) << "four conversions never ran at once";
  EXPECT_TRUE(admitted.tracks.empty());
  EXPECT_TRUE(admitted.left_out.empty());
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

}  // namespace
}  // namespace lum
