/*
 * Checks which tracks a disc takes as they are, when the disc counts as full, and how admission
 * works through a list of tracks. Admission probes a track, converts it if its format does not fit
 * and conversion is switched on, copies it to the disc folder under a numbered name and adds its
 * size to the total. Planned doubles answer for the probe, converter and copier, so a test sets
 * their replies and then reads their call lists to see how far admission went. It ends early at
 * the track limit, on a full disc, on a failed copy or on a stop request, and the tracks admitted
 * before that are kept.
 */
#include "disc/admit_tracks.h"

#include <gtest/gtest.h>

#include "core/gbk_text.h"
#include "disc/disc_format.h"
#include "disc_fixture.h"
#include "project/template_placeholders.h"
#include "support/tool_runner_doubles.h"

namespace lum {
namespace {

using disc_test::info;

TEST(DiscFormat, TracksMeetTheirKindBySoundType) {
  // The DTS rows need exact spelling: "48.0" and "DTS" are refused. The Audio-DVD rows compare
  // numbers with a small tolerance, so 2.00000005 passes as 2 but 47.9999 fails as 48. Where the
  // bit rate is blank it follows from channels, rate and bits: 5.1 at 48 kHz and 24 bits is 6 x 48
  // x 24 = 6912 and too much, 16 bits give 4608, and 7.1 at 16 bits is exactly the permitted 6144.
  // 5.1 at 96 kHz and 16 bits comes to 9216 and is refused.
  struct {
    DiscKind kind;
    SoundType sound;
    StreamInfo stream;
    bool meets;
  } cases[] = {
      {DiscKind::DtsAudioDvd, SoundType::Surround, info("dts", "5.1", "1510", "48"), true},
      {DiscKind::DtsAudioDvd, SoundType::Surround, info("dts", "5.1", "1509", "48"), false},
      {DiscKind::DtsAudioDvd, SoundType::Surround, info("dts", "5.1", "1510", "48.0"), false},
      {DiscKind::DtsAudioDvd, SoundType::Surround, info("dts", "2.0", "1510", "48"), false},
      {DiscKind::DtsAudioDvd, SoundType::Stereo, info("dts", "2.0", "1510", "48"), true},
      {DiscKind::DtsAudioDvd, SoundType::Stereo, info("dts", "5.1", "1510", "48"), false},
      {DiscKind::DtsAudioDvd, SoundType::Mixed, info("dts", "1.0", "1510", "48"), true},
      {DiscKind::DtsAudioDvd, SoundType::Surround, info("DTS", "5.1", "1510", "48"), false},
      {DiscKind::DvdAudio, SoundType::Surround, info("mlp", "5.1", "", ""), true},
      {DiscKind::DvdAudio, SoundType::Surround, info("mlp", "4.0", "", "96"), false},
      {DiscKind::AudioDvd, SoundType::Stereo, info("wav", "2.0", "1411", "44.1"), false},
      {DiscKind::AudioDvd, SoundType::Stereo, info("wav", "2.0", "1536", "48"), true},
      {DiscKind::AudioDvd, SoundType::Stereo, info("wav", "2.0", "4608", "96"), true},
      {DiscKind::AudioDvd, SoundType::Stereo, info("wav", "2.0", "", "47.9999"), false},
      {DiscKind::AudioDvd, SoundType::Surround, info("wav", "4.99999995", "", "48"), true},
      {DiscKind::AudioDvd, SoundType::Stereo, info("wav", "2.00000005", "", "48"), true},
      {DiscKind::AudioDvd, SoundType::Stereo, info("wav", "2.1", "", "48"), false},
      // Only LPCM a DVD-Video player takes goes on as it is: at most
      // 6144 kbit/s, 48 or 96 kHz, 16 or 24 bits.
      {DiscKind::AudioDvd, SoundType::Surround, info("wav", "5.1", "", "48", "24"), false},
      {DiscKind::AudioDvd, SoundType::Surround, info("wav", "5.1", "", "48", "16"), true},
      {DiscKind::AudioDvd, SoundType::Surround, info("wav", "7.1", "", "48", "16"), true},
      {DiscKind::AudioDvd, SoundType::Surround, info("wav", "5.1", "", "96", "16"), false},
      {DiscKind::AudioDvd, SoundType::Stereo, info("wav", "2.0", "", "96", "24"), true},
      {DiscKind::AudioDvd, SoundType::Stereo, info("wav", "2.0", "", "192", "24"), false},
      {DiscKind::AudioDvd, SoundType::Stereo, info("wav", "2.0", "", "88.2", "16"), false},
      {DiscKind::AudioDvd, SoundType::Stereo, info("wav", "2.0", "", "48", "32"), false},
      {DiscKind::Ac3AudioDvd, SoundType::Surround, info("ac3", "5.1", "448", "48"), true},
      {DiscKind::Ac3AudioDvd, SoundType::Surround, info("ac3", "5.1", "640", "48"), false},
      {DiscKind::Ac3AudioDvd, SoundType::Mixed, info("ac3", "2.0", "448", "44.1"), false},
      {DiscKind::Ac3AudioDvd, SoundType::Surround, info("dts", "5.1", "448", "48"), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(meets_disc_format(c.kind, c.sound, c.stream), c.meets)
        << static_cast<int>(c.kind) << " " << static_cast<int>(c.sound) << " " << c.stream.format
        << " " << c.stream.channels << " " << c.stream.kbps << " " << c.stream.khz;
}

TEST(DiscFormat, TheRunningTotalFillsTheDiscAtItsLimit) {
  constexpr int64_t kGb = int64_t{1} << 30;
  EXPECT_FLOAT_EQ(total_gigabytes(kGb + kGb / 2), 1.5f);
  EXPECT_FLOAT_EQ(total_gigabytes(kGb / 1000 * 1), 0.001f);
  EXPECT_FLOAT_EQ(total_gigabytes(kGb / 4000), 0.0f);  // 0.00025 rounds to 0
  // The total is rounded to thousandths before it is compared with the limit. 4.1 less 0.00025 is
  // 4.09975, which rounds up to 4.100 and fills a Dvd5, while 4.099 does not. The same 5 GB fills
  // a Dvd5 and leaves room on a Dvd9.
  struct {
    DiscCapacity capacity;
    int64_t bytes;
    bool full;
  } cases[] = {
      {DiscCapacity::Dvd5, kGb * 41 / 10 - kGb / 4000, true},  // rounds to 4.100
      {DiscCapacity::Dvd5, kGb * 4099 / 1000, false},
      {DiscCapacity::Dvd5, kGb * 5, true},
      {DiscCapacity::Dvd9, kGb * 5, false},
      {DiscCapacity::Dvd9, kGb * 72 / 10, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(disc_is_full(c.capacity, total_gigabytes(c.bytes)), c.full) << c.bytes;
}

// Sets up one admission with planned doubles. Tests call add() for the tracks in list order,
// adjust the options or doubles, and then call run(). The doubles stay reachable through the
// fixture, so changes made after construction still take effect.
struct Admit : ::testing::Test {
  testing::TempFolder tmp;
  testing::RecordingWorkPanel panel;
  testing::ScriptedDialogs dialogs;
  disc_test::PlannedProbe probe;
  disc_test::PlannedConverter converter;
  disc_test::PlannedCopier copier;
  // Plays no tools: the probe and converter stand in for them, one track at
  // a time.
  doubles::ScriptRunner runner;
  bool auto_convert = true;
  // The lambda reads the member at each call, so a test can turn auto_convert off after the
  // context has been built.
  AdmissionContext tools{panel, dialogs, probe, converter, copier, runner, [this] { return auto_convert; }};
  DiscOptions options;
  std::string disc, music;
  std::vector<std::string> paths;

  void SetUp() override {
    disc = tmp.make_folder("disc/");
    // Tracks land in this subfolder, and tests that count its files rely on it starting empty.
    tmp.make_folder("disc/" + G("曲目/"));
    music = tmp.make_folder("music/");
    converter.folder = tmp.make_folder("conv/");
  }
  // Writes the file, plans the probe's reply under its full path and appends it to the list. The
  // returned path is the key for planning further replies or failures. The bytes matter too, since
  // an empty file leads to an empty copy.
  std::string add(const std::string& name, StreamInfo i, const std::string& bytes = "audio") {
    const std::string p = tmp.write("music/" + name, bytes);
    probe.infos[p] = i;
    paths.push_back(p);
    return p;
  }
  std::vector<DiscTrack> run(int capacity = 99) {
    return admit_disc_tracks(paths, options, disc, capacity, tools).tracks;
  }
  // Looks for a whole panel text, converted to GBK first; a text that merely contains the words
  // does not count.
  bool said(const std::string& utf8) const {
    for (const auto& t : panel.texts)
      if (t == G(utf8)) return true;
    return false;
  }
};

const StreamInfo kDts51 = info("dts", "5.1", "1510", "48");

TEST_F(Admit, CompliantTracksAreCopiedUnderNamesFittedToThePlaceholder) {
  const std::string a = add("01 first song.dts", kDts51, "aaaa");
  const std::string b = add("b.dts", kDts51, "bbbbbb");
  auto tracks = run();
  ASSERT_EQ(tracks.size(), 2u);
  const std::string first = G("曲目/") + "01.First song";
  EXPECT_EQ(tracks[0].source_path, a);
  // The source's own "01 " gives way to the new number, and the first letter becomes a capital.
  // Blanks fill the path to 82 bytes counted in GBK, where the folder name with its slash takes 5:
  // 5 + 13 for "01.First song" leaves 64 blanks.
  EXPECT_EQ(tracks[0].project_path, first + std::string(82 - first.size(), ' '));
  EXPECT_EQ(tracks[0].disc_path, disc + tracks[0].project_path);
  EXPECT_EQ(tracks[1].project_path.size(), 82u);
  // The extension follows the padding, so the file's name on the disc contains the blanks as well.
  EXPECT_EQ(fs::read_file(tracks[0].disc_path + ".dts", 100).value_or(""), "aaaa");
  EXPECT_EQ(fs::read_file(tracks[1].disc_path + ".dts", 100).value_or(""), "bbbbbb");
  EXPECT_TRUE(converter.calls.empty());
  EXPECT_TRUE(said("01 first song：检测是否符合DTS-Audio-DVD音乐光盘格式要求……"));
  // The ten bytes copied are far below a thousandth of a gigabyte, so the total reads 0.
  EXPECT_TRUE(said("b：添加曲目到DTS-Audio-DVD音乐光盘中……（总计大小：0G）"));
  EXPECT_GE(panel.pumps, 4);
}

TEST_F(Admit, ATrackOutOfFormIsConvertedCopiedAndItsConversionDeleted) {
  options.kind = DiscKind::AudioDvd;
  options.sound = SoundType::Stereo;
  add("cd.wav", info("wav", "2.0", "1411", "44.1"));
  add("six.flac", info("flac", "5.1", "", "96"));
  auto tracks = run();
  ASSERT_EQ(tracks.size(), 2u);
  ASSERT_EQ(converter.calls.size(), 2u);
  EXPECT_EQ(converter.calls[0].target, TargetId::WavDvd);
  // The probe's "44.1" in kHz reaches the converter as 44100 Hz.
  EXPECT_EQ(converter.calls[0].rate, 44100);
  EXPECT_EQ(converter.calls[0].channels, 2);
  EXPECT_EQ(converter.calls[1].rate, 96000);
  EXPECT_EQ(converter.calls[1].channels, 5);  // 5.1 truncated
  // The channel count describes the source, while the sound type says what to make: a surround
  // source goes to a stereo disc.
  EXPECT_EQ(converter.calls[1].sound, SoundType::Stereo);
  EXPECT_EQ(fs::read_file(tracks[1].disc_path + ".wav", 100).value_or(""), "converted");
  EXPECT_FALSE(fs::exists(converter.folder + "00.wav"));
  EXPECT_TRUE(said("cd：正在转为WAV格式，请耐心等待……"));
}

TEST_F(Admit, TracksLeftOutLeaveNoGapInTheNumbers) {
  auto_convert = false;
  add("a.wav", info("wav", "5.1", "", "48"));  // a surround WAV on a DTS disc
  add("b.dts", kDts51);
  auto tracks = run();
  ASSERT_EQ(tracks.size(), 1u);
  // The second file in the list still gets number 01, because numbers are given to admitted tracks
  // and not to list positions.
  EXPECT_TRUE(text::contains(tracks[0].disc_path, G("曲目/") + "01.B "));
  EXPECT_TRUE(said("a：不符合DTS-Audio-DVD音乐光盘格式要求，已经被忽略！"));
  EXPECT_TRUE(converter.calls.empty());
}

TEST_F(Admit, TheSwitchIsReadForEachTrackAsItsJobBegins) {
  int reads = 0;
  // The second read belongs to b.wav, so a.wav and c.wav are left out. d.dts needs no conversion,
  // yet the switch is read for it too, which makes four reads.
  tools.auto_convert = [&] { return ++reads == 2; };  // off, then on, then off
  for (const char* n : {"a.wav", "b.wav", "c.wav"}) add(n, info("wav", "5.1", "", "48"));
  add("d.dts", kDts51);
  auto tracks = run();
  EXPECT_EQ(reads, 4);
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0].source_path, paths[1]);
  EXPECT_EQ(tracks[1].source_path, paths[3]);
}

TEST_F(Admit, StereoIsNotMadeSurroundAndFailedConversionsAreLeftOut) {
  add("stereo.wav", info("wav", "2.0", "1536", "48"));
  // An empty StreamInfo stands for a file the probe could not read. It does not count as surround,
  // so it gets the same message as the stereo file and never reaches the converter.
  add("unreadable.ape", StreamInfo{});
  const std::string bad = add("bad.wav", info("wav", "5.1", "", "48"));
  converter.failing.push_back(bad);
  add("good.ac3", info("ac3", "5.1", "448", "48"));
  auto tracks = run();
  ASSERT_EQ(tracks.size(), 1u);
  // The failed conversion costs just its own track; admission goes on with the next one.
  EXPECT_EQ(tracks[0].source_path, paths[3]);
  ASSERT_EQ(converter.calls.size(), 2u);  // bad.wav and good.ac3 only
  EXPECT_EQ(converter.calls[0].source, bad);
  EXPECT_TRUE(said("stereo：立体声不能转为环绕声，选择混合声碟片制作模式可解决！"));
  EXPECT_TRUE(said("unreadable：立体声不能转为环绕声，选择混合声碟片制作模式可解决！"));
  EXPECT_TRUE(said("bad：转换格式失败，已经被忽略！"));
}

TEST_F(Admit, ADtsWavIsAskedAboutAndItsChannelsDecide) {
  const StreamInfo cd = info("wav", "2.0", "1411", "44.1");
  // Both files look the same to the first probe. The second question is what tells the DTS stream
  // from a plain CD track.
  const std::string dtswav = add("dtscd.wav", cd);
  const std::string plain = add("plain.wav", cd);
  probe.dtswav[dtswav] = info("dts", "5.1", "", "");
  auto tracks = run();
  EXPECT_EQ(probe.dtswav_asked, (std::vector<std::string>{dtswav, plain}));
  ASSERT_EQ(converter.calls.size(), 1u);  // the plain CD WAV is stereo: refused
  EXPECT_TRUE(converter.calls[0].dtswav);
  // The channels come from the DTS stream inside and the rate from the WAV around it, since the
  // planned DTS reply leaves its rate blank.
  EXPECT_EQ(converter.calls[0].channels, 5);
  EXPECT_EQ(converter.calls[0].rate, 44100);
  EXPECT_EQ(tracks.size(), 1u);
}

TEST_F(Admit, AFailingCopyEndsAdmissionAndKeepsEarlierTracks) {
  add("a.dts", kDts51);
  add("b.wav", info("wav", "5.1", "", "48"));
  add("c.dts", kDts51);
  // Copies are counted from 0, so a.dts goes through and the copy of the converted b.wav fails.
  copier.fail_from = 1;
  auto tracks = run();
  ASSERT_EQ(tracks.size(), 1u);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("磁盘空间不足，请清理或更改光盘输出路径！"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(probe.probed.size(), 2u);                    // c.dts is never looked at
  EXPECT_FALSE(fs::exists(converter.folder + "00.dts"));  // the conversion is gone
  EXPECT_FALSE(fs::exists(copier.copies[1]));            // and so is the partial copy
  // Just the copy of a.dts is left, so neither the conversion nor the broken copy takes up room.
  EXPECT_EQ(fs::list_folder(disc + G("曲目/"), "*", fs::EntryKind::Files).size(), 1u);
}

TEST_F(Admit, AnEmptyCopyIsLeftOutWithoutAMessage) {
  add("empty.dts", kDts51, "");
  add("full.dts", kDts51);
  auto tracks = run();
  ASSERT_EQ(tracks.size(), 1u);
  // The empty copy used up no number, so the next track becomes 01.
  EXPECT_TRUE(text::contains(tracks[0].disc_path, G("曲目/") + "01.Full"));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Admit, RowsAreShownInTurnAndAStopEndsAdmissionWithoutTheTrackInHand) {
  struct Case {
    const char* what;
    bool stop_in_probe;  // else while the second track is converted
  } cases[] = {{"stop while converting", false}, {"stop while probing", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases share one fixture, so lists and folder are emptied by hand; a copy left from the
    // first case would spoil the file count below.
    paths.clear();
    probe.probed.clear();
    converter.calls.clear();
    panel.rows.clear();
    fs::remove_tree(disc + G("曲目/"));
    tmp.make_folder("disc/" + G("曲目/"));
    // A stop request stays set until it is cleared, and would end the second case before its first
    // track.
    runner.clear_stop();
    add("a.dts", kDts51);
    add("b.wav", info("wav", "5.1", "", "48"));
    add("c.dts", kDts51);
    add("d.dts", kDts51);
    converter.while_converting = [&] {
      // The request arrives in the middle of b.wav's conversion, so the result must be dropped
      // even though the converter was already at work.
      if (!c.stop_in_probe) runner.request_stop();
    };
    probe.on_probe = [&](const std::string& p) {
      if (c.stop_in_probe && p == paths[1]) runner.request_stop();
    };
    auto tracks = run();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].source_path, paths[0]);
    EXPECT_EQ(probe.probed.size(), 2u);  // c.dts and d.dts are never looked at
    EXPECT_EQ(converter.calls.size(), c.stop_in_probe ? 0u : 1u);
    EXPECT_FALSE(fs::exists(converter.folder + "00.dts")) << "the stopped conversion is not kept";
    EXPECT_EQ(fs::list_folder(disc + G("曲目/"), "*", fs::EntryKind::Files).size(), 1u);
    using Start = testing::RecordingWorkPanel::RowStart;
    // The rows give the index from 0, the number from 1 and the length of the list. c.dts and
    // d.dts get none, as the stop came before their turn.
    EXPECT_EQ(panel.rows, (std::vector<Start>{{0, 1, 4}, {1, 2, 4}}));
    // A conversion cut short by a stop is not reported as a failed one.
    EXPECT_FALSE(said("b：转换格式失败，已经被忽略！"));
  }
}

TEST_F(Admit, AdmissionEndsAtTheTemplatesLimit) {
  for (int i = 0; i < 120; ++i) add("t" + std::to_string(i) + ".dts", kDts51);
  EXPECT_EQ(run(99).size(), 99u);
  // Admission stops looking once the limit is reached: the other 21 tracks are not even probed.
  EXPECT_EQ(probe.probed.size(), 99u);
}

TEST_F(Admit, TheHundredthDvdAudioTrackIsNumbered100) {
  options.kind = DiscKind::DvdAudio;
  for (int i = 0; i < 101; ++i) add("t" + std::to_string(i) + ".mlp", info("mlp", "5.1", "", "96"));
  // The limit is raised to 192 here, as the usual 99 would end the run before the number gets its
  // third digit.
  auto tracks = run(192);
  ASSERT_EQ(tracks.size(), 101u);
  // The names start at t0, so the hundredth track is t99. DVD-Audio paths are filled to 90 bytes,
  // not to the 82 of the DTS disc.
  const std::string hundredth = G("曲目/") + "100.T99";
  EXPECT_EQ(tracks[99].project_path, hundredth + std::string(90 - hundredth.size(), ' '));
  EXPECT_TRUE(fs::exists(tracks[99].disc_path + ".mlp"));
  EXPECT_EQ(track_path_placeholder(DiscKind::DvdAudio, 100),
            placeholder::wld_base_path() + G("曲目\\") + "100" + std::string(47, 'q'));
}

TEST_F(Admit, AdmissionEndsRightAfterTheTrackThatFillsTheDisc) {
  constexpr int64_t kGb = int64_t{1} << 30;
  for (const char* n : {"a.dts", "b.dts", "c.dts", "d.dts"}) {
    add(n, kDts51);
    // The copier reports this size without writing 2 GB, so the files themselves stay tiny.
    copier.sizes[paths.back()] = 2 * kGb;
  }
  auto tracks = run();
  // The disc is judged after a copy and not before it: 4 GB is under 4.1, so the third track is
  // still taken, and d.dts is never probed.
  EXPECT_EQ(tracks.size(), 3u);  // 6 GB: over 4.1 with the third
  EXPECT_EQ(probe.probed.size(), 3u);
  EXPECT_TRUE(said("c：添加曲目到DTS-Audio-DVD音乐光盘中……（总计大小：6G）"));
  options.capacity = DiscCapacity::Dvd9;
  tmp.make_folder("disc2/" + G("曲目/"));
  probe.probed.clear();
  // A Dvd9 is not full at 6 GB, so the fourth track goes on as well. The separate folder keeps the
  // first run's files out of the way.
  EXPECT_EQ(admit_disc_tracks(paths, options, tmp.path() + "disc2/", 99, tools).tracks.size(), 4u);
}

}  // namespace
}  // namespace lum
