// Images written by the stand-ins' command-line mode, read back with
// readers nobody here wrote: lsdvd for the DVD-Video structure, isoinfo for
// the files, ffprobe and ffmpeg for the streams.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "core/paths.h"
#include "disc_fixture.h"
#include "dvd_audio_reader.h"
#include "image_readers.h"
#include "model/authoring_disc.h"
#include "model/disc_image.h"
#include "model/dvd_audio_image.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

using lum::DiscKind;
using lum::G;
namespace fs = lum::fs;
using test::FixtureDisc;
using test::output_of;
using test::run_stand_in;

using test::q;
using test::DvdTitle;
using test::extract;
using test::has_udf;
using test::lsdvd_titles;
using test::menu_count;
using test::work_left;

// Gives each test its own temporary folder. tmp must stay declared before parent, because members
// are initialized in declaration order and parent is built from tmp.path().
struct DvdImage : ::testing::Test {
  lum::testing::TempFolder tmp;
  std::string parent = tmp.path() + G("光盘 \"测试\" $x/");
};

// Runs one three-track disc per kind through the command line, then checks it from two sides:
// lsdvd for the titles as the disc's tables state them, ffprobe for the stream that is really in
// the VOB.
TEST_F(DvdImage, EachKindImagesAsTitlesWithItsOwnAudio) {
  struct Case {
    DiscKind kind;
    const char* lsdvd_format;
    const char* ffprobe;  // codec x rate x channels of the VOB's audio
  };
  // Shared with the length check below, which allows a whole second either way, so a title of 1.0
  // to 3.0 seconds passes.
  const double seconds = 2.0;
  for (const Case c : {Case{DiscKind::DtsAudioDvd, "dts", "dts"},
                       Case{DiscKind::Ac3AudioDvd, "ac3", "ac3"},
                       Case{DiscKind::AudioDvd, "lpcm", "pcm_dvd"}}) {
    SCOPED_TRACE(lum::disc_kind_info(c.kind).item);
    const std::string name = G("碟 ") + lum::disc_kind_info(c.kind).item;
    const FixtureDisc disc = test::make_dal_disc(parent, name, c.kind, 3, seconds);
    ASSERT_FALSE(disc.project.empty());
    // The image goes into the project's own folder, the same one work_left looks through at the
    // end, so the finished image must not count as leftover work.
    const std::string image = disc.folder + G("镜像 \"1\".iso");
    const auto run = run_stand_in("dvdlabpro.exe", {q(disc.project), "--image", q(image)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has_udf(image));
    const auto titles = lsdvd_titles(image);
    ASSERT_EQ(titles.size(), 3u) << output_of("lsdvd", {"-a", q(image)});
    for (const DvdTitle& t : titles) {
      EXPECT_NEAR(t.seconds, seconds, 1.0);
      EXPECT_EQ(t.format, c.lsdvd_format);
    }
    const std::string vob = tmp.path() + "title.vob";
    // extract both returns the bytes and writes them to vob; the ffprobe and ffmpeg steps below
    // read that file. The ;1 is the ISO 9660 version suffix of the name.
    ASSERT_FALSE(extract(image, "/VIDEO_TS/VTS_01_1.VOB;1", vob).empty());
    const std::string source = lum::media::stream_summary(disc.tracks[0].audio);
    // A summary reads codec, rate, channels joined by x. Cutting at the last x keeps the
    // separator: ac3x48000x6 gives x6, so the expected text below becomes ac3x48000x6 again. The
    // first x would not do, since a codec name may be followed directly by the rate.
    const std::string channels = source.substr(source.rfind('x'));
    EXPECT_EQ(lum::media::stream_summary(vob), std::string(c.ffprobe) + "x48000" + channels);
    // DTS is copied out of the VOB without decoding and compared with the source files joined in
    // track order. This also shows that the first title set's VOB holds all the tracks, one after
    // another, with nothing added between them.
    if (c.kind == DiscKind::DtsAudioDvd) {
      const std::string out = tmp.path() + "out.dts";
      ASSERT_TRUE(lum::media::run_ffmpeg({"-i", q(vob), "-map", "0:a:0", "-c", "copy", "-f", "dts", q(out)}));
      std::string frames;
      for (const auto& t : disc.tracks) frames += fs::read_file(t.audio, 1 << 26).value_or("");
      const std::string carried = fs::read_file(out, 1 << 26).value_or("");
      // Sizes are compared first so that a failure shows two numbers; the content check below uses
      // a plain true or false to keep binary data out of the test log.
      EXPECT_EQ(carried.size(), frames.size());
      EXPECT_TRUE(carried == frames) << "the DTS frames are carried unchanged";
    }
    EXPECT_TRUE(work_left(disc.folder).empty());
  }
}

// 99 is the most titles a DVD-Video can have. Seven pages for 99 tracks means at least one page
// holds 15 or more, as 7 x 14 is 98.
TEST_F(DvdImage, NinetyNineTracksMakeSevenMenuPages) {
  const FixtureDisc disc = test::make_dal_disc(parent, "Big", DiscKind::Ac3AudioDvd, 99, 0.6, false);
  ASSERT_FALSE(disc.project.empty());
  const std::string image = tmp.path() + "big.iso";
  const auto run = run_stand_in("dvdlabpro.exe", {q(disc.project), "--image", q(image)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(lsdvd_titles(image).size(), 99u);
  EXPECT_EQ(menu_count(extract(image, "/VIDEO_TS/VTS_01_0.IFO;1", tmp.path() + "vts.ifo")), 7);
}

// Each case makes a good disc and then spoils one audio file behind the project's back. The
// project still opens, so the refusal has to come from looking at the audio, and the run ends with
// status 1, not the 2 of a bad command line or project.
TEST_F(DvdImage, TracksADvdCannotCarryAreReportedAndNoImageIsLeft) {
  struct Case {
    const char* name;
    DiscKind kind;
    std::function<void(const FixtureDisc&)> spoil;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"cd rate", DiscKind::AudioDvd,
       [](const FixtureDisc& d) {
         // Sound PCM, but at the CD rate; DVD-Video's LPCM takes 48 or 96 kHz.
         lum::media::make_tone(d.tracks[1].audio, "stereo", 44100, {"-c:a", "pcm_s16le", "-f", "wav"});
       },
       "48或96 kHz"},
      {"too many bits", DiscKind::AudioDvd,
       [](const FixtureDisc& d) {
         // Rate and channel count are fine on their own, but 6 channels x 48000 x 24 bits is 6912
         // kbps, over the 6144 kbps LPCM limit. At 16 bits the same track would be 4608 kbps and
         // fit.
         lum::media::make_tone(d.tracks[0].audio, "5.1", 48000, {"-c:a", "pcm_s24le", "-f", "wav"});
       },
       "6144 kbps"},
      {"not audio", DiscKind::DtsAudioDvd,
       [](const FixtureDisc& d) { fs::write_file(d.tracks[2].audio, "no audio here, just text\n"); },
       "没有音频"},
      {"missing", DiscKind::DtsAudioDvd,
       [](const FixtureDisc& d) { fs::remove_file(d.tracks[0].audio); }, "找不到音频文件"},
      {"wrong format", DiscKind::Ac3AudioDvd,
       [](const FixtureDisc& d) {
         // DTS data goes into the file the AC3 project names. Its name stays the same, so the
         // mismatch shows only in the content.
         lum::media::make_tone(d.tracks[0].audio, "stereo", 48000, test::codec_args(DiscKind::DtsAudioDvd));
       },
       "不是AC3音频"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FixtureDisc disc = test::make_dal_disc(parent, c.name, c.kind, 3, 0.5, false);
    ASSERT_FALSE(disc.project.empty());
    // Must come after the disc is made and before the run: earlier there is no file to spoil,
    // later the image is already written.
    c.spoil(disc);
    const std::string image = disc.folder + "out.iso";
    const auto run = run_stand_in("dvdlabpro.exe", {q(disc.project), "--image", q(image)});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(image));
    EXPECT_TRUE(work_left(disc.folder).empty());
  }
}

// These runs stop before any image work, with status 2: a file that is no project, a missing
// project, no project argument, and --image without its value.
TEST_F(DvdImage, BadCommandLinesAndProjectsFailWithAMessage) {
  const std::string text = tmp.write(G("不是 \"工程\".dal"), "hello");
  struct Case {
    QStringList args;
    int status;
    const char* says;
  };
  for (const Case& c : {Case{{q(text), "--image", q(tmp.path() + "x.iso")}, 2, "文件已损坏"},
                        Case{{q(tmp.path() + "none.dal"), "--image", q(tmp.path() + "x.iso")}, 2, "找不到工程文件"},
                        Case{{"--image", q(tmp.path() + "x.iso")}, 2, "需要一个工程文件"},
                        Case{{q(text), "--image"}, 2, "镜像文件名"}}) {
    const auto run = run_stand_in("dvdlabpro.exe", c.args);
    EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(tmp.path() + "x.iso"));
  }
}

// An image stopped at each of `stops` (shares of its progress) ends
// cancelled and leaves neither the image nor its work folder.
void expect_stops_leave_nothing(const FixtureDisc& disc, lum::ProjectFamily family,
                                ImageResult (*make)(const AuthoringDisc&, const ImageRun&),
                                std::initializer_list<double> stops) {
  // Opened once and reused for all stops, so a cancelled run must also leave the opened disc
  // usable for the next one. ASSERT works here because the function returns void; it leaves this
  // helper, not the calling test.
  OpenResult opened = open_authoring_disc(disc.project, family);
  ASSERT_TRUE(opened.disc) << opened.error;
  for (double stop_at : stops) {
    // A fresh flag for each stop; a flag left true from the round before would cancel the next run
    // at its start.
    std::atomic<bool> cancel{false};
    ImageRun run;
    run.image = disc.folder + "c.iso";
    run.cancel = &cancel;
    double last = 0;
    // Cancels from inside the run's own progress report, at the first share that reaches stop_at.
    // It also checks that progress never falls back, with 1e-9 of slack for rounding.
    run.progress = [&](double f, const std::string&) {
      EXPECT_GE(f + 1e-9, last);
      last = f;
      if (f >= stop_at) cancel = true;
    };
    const ImageResult r = make(*opened.disc, run);
    // Also catches a run that never reports stop_at or ignores the flag, since it would finish
    // with ok set.
    EXPECT_FALSE(r.ok) << stop_at;
    // An ordinary error leaves ok false too, so cancelled is what tells a stop from a failure.
    EXPECT_TRUE(r.cancelled) << stop_at << r.error;
    EXPECT_FALSE(fs::exists(run.image));
    EXPECT_TRUE(work_left(disc.folder).empty());
  }
}

TEST_F(DvdImage, ACancelledRunLeavesNothing) {
  const FixtureDisc disc = test::make_dal_disc(parent, "Cancel", DiscKind::DtsAudioDvd, 2, 3.0, false);
  // Calls the image maker directly and not through the command line, because the helper needs to
  // set the cancel flag while it runs.
  expect_stops_leave_nothing(disc, lum::ProjectFamily::DvdLab, make_dvd_video_image, {0.05, 0.64, 0.8});
}

TEST(DvdAudioImage, HoldsTheAudioZoneInOrderOrRefusesAMissingFile) {
  lum::testing::TempFolder tmp;
  const std::string parent = tmp.path() + G("DVD-Audio 光盘 \"1\"/");
  const FixtureDisc disc = test::make_wld_disc(parent, G("高清 碟"), 2);
  ASSERT_FALSE(disc.project.empty());
  const std::string image = parent + G("镜像 w.iso");
  const auto run = run_stand_in("discWelderCHROMEII.exe", {q(disc.project), "--image", q(image)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has_udf(image));
  EXPECT_TRUE(work_left(parent).empty());

  // The zones' files one after another, in the order players read them:
  // AUDIO_TS first, then VIDEO_TS with one title per track.
  const std::string listing = output_of("isoinfo", {"-l", "-i", q(image)});
  // Captures a folder's path without its outer slashes, such as AUDIO_TS.
  static const QRegularExpression folder(R"(^Directory listing of /(\S*)/$)");
  // The leading dash limits matches to regular files. The captures are the size in bytes, the
  // start sector and the name without ;1; the date between them is skipped.
  static const QRegularExpression entry(R"(^-.*\s(\d+) \S+ +\d+ +\d+ \[ *(\d+) 00\]  (\S+);1)");
  struct Entry {
    uint64_t bytes, sector;
  };
  std::map<std::string, Entry> files;
  std::string in;
  // A folder heading sets the prefix for the file lines that follow it, so the map's keys look
  // like AUDIO_TS/ATS_01_0.IFO.
  for (const QString& line : QString::fromStdString(listing).split('\n')) {
    if (auto d = folder.match(line); d.hasMatch()) in = d.captured(1).toStdString() + "/";
    if (auto m = entry.match(line); m.hasMatch())
      files[in + m.captured(3).toStdString()] = {m.captured(1).toULongLong(), m.captured(2).toULongLong()};
  }
  // The cover and track pictures make the still set, between the manager and the title set.
  const std::vector<std::string> order{"AUDIO_TS/AUDIO_PP.IFO", "AUDIO_TS/AUDIO_TS.IFO", "AUDIO_TS/AUDIO_TS.BUP",
                                       "AUDIO_TS/AUDIO_SV.IFO", "AUDIO_TS/AUDIO_SV.VOB", "AUDIO_TS/AUDIO_SV.BUP",
                                       "AUDIO_TS/ATS_01_0.IFO", "AUDIO_TS/ATS_01_1.AOB", "AUDIO_TS/ATS_01_0.BUP",
                                       "VIDEO_TS/VIDEO_TS.IFO", "VIDEO_TS/VIDEO_TS.BUP",
                                       "VIDEO_TS/VTS_01_0.IFO", "VIDEO_TS/VTS_01_0.VOB", "VIDEO_TS/VTS_01_1.VOB",
                                       "VIDEO_TS/VTS_01_0.BUP"};
  // Equal counts rule out extra files. A name missing from the listing would be added by the
  // lookups below as an entry of zeros, which breaks the sector sums.
  ASSERT_EQ(files.size(), order.size()) << listing;
  for (size_t i = 1; i < order.size(); ++i) {
    const Entry& before = files[order[i - 1]];
    // Each file must start right where the one before ends, its size rounded up to whole sectors:
    // 2048 bytes take one sector, 2049 take (2049 + 2047) / 2048 = 2.
    EXPECT_EQ(files[order[i]].sector, before.sector + (before.bytes + 2047) / 2048) << order[i] << "\n" << listing;
  }
  // The manager's pointers land on the still set and the title set as laid out.
  const test::Amg amg = test::read_amg(extract(image, "/AUDIO_TS/AUDIO_TS.IFO;1", tmp.path() + "taken_ts.ifo"));
  // The manager's pointers count sectors from its own start, so this is added before comparing
  // them with places on the disc.
  const uint64_t manager = files["AUDIO_TS/AUDIO_TS.IFO"].sector;
  EXPECT_EQ(manager + amg.sv_pointer, files["AUDIO_TS/AUDIO_SV.IFO"].sector);
  ASSERT_EQ(amg.titles.size(), 1u);
  EXPECT_EQ(manager + amg.titles[0].set_sector, files["AUDIO_TS/ATS_01_0.IFO"].sector);
  const test::Asvs asvs = test::read_asvs(extract(image, "/AUDIO_TS/AUDIO_SV.IFO;1", tmp.path() + "taken_sv.ifo"));
  EXPECT_EQ(asvs.units.size(), 2u) << "each track's own picture";
  // The last sector is counted from zero within the VOB, so one more than it is the VOB's length
  // in sectors.
  EXPECT_EQ(asvs.vob_last_sector + 1, (files["AUDIO_TS/AUDIO_SV.VOB"].bytes + 2047) / 2048);

  const std::vector<test::DvdTitle> titles = test::lsdvd_titles(image);
  ASSERT_EQ(titles.size(), 2u) << "one title per track";
  for (const test::DvdTitle& t : titles) {
    EXPECT_EQ(t.format, "lpcm") << "48 kHz stereo goes sample for sample";
    EXPECT_EQ(t.channels, 2);
    EXPECT_NEAR(t.seconds, 0.5, 0.2);
  }

  const std::string aob = extract(image, "/AUDIO_TS/ATS_01_1.AOB;1", tmp.path() + "taken.aob");
  ASSERT_FALSE(aob.empty());
  EXPECT_EQ(lum::media::stream_summary(tmp.path() + "taken.aob"), "mlpx48000x2");
  // The same file is taken out once through ISO 9660 and once through UDF, since an image can list
  // it correctly in one and wrongly in the other.
  EXPECT_TRUE(test::udf_extract(image, "AUDIO_TS/ATS_01_1.AOB", tmp.path() + "udf/") == aob)
      << "the UDF view players read holds the same bytes";

  // The simple manager names each track's first and last pack by its sector on the disc.
  const test::Samg samg = test::read_samg(extract(image, "/AUDIO_TS/AUDIO_PP.IFO;1", tmp.path() + "taken.ifo"));
  const test::Atsi atsi = test::read_atsi(extract(image, "/AUDIO_TS/ATS_01_0.IFO;1", tmp.path() + "taken0.ifo"));
  ASSERT_EQ(samg.tracks.size(), 2u);
  ASSERT_EQ(atsi.titles.size(), 1u);
  const std::string whole = fs::read_file(image, 1u << 30).value_or("");
  // AUDIO_PP.IFO counts sectors from the start of the disc, ATS_01_0.IFO from the start of the
  // AOB. With the AOB at sector 600, a track starting at 10 in the second must read 610 in the
  // first.
  const uint64_t aob_sector = files["AUDIO_TS/ATS_01_1.AOB"].sector;
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE("track " + std::to_string(k + 1));
    const test::SamgTrack& s = samg.tracks[k];
    const test::AtsiTrack& a = atsi.titles[0].track_list[k];
    EXPECT_EQ(s.first_sector, aob_sector + a.first_sector);
    EXPECT_EQ(s.first_sector_again, s.first_sector);
    EXPECT_EQ(s.last_sector, aob_sector + a.last_sector);
    // Matching numbers could still both be wrong about where the AOB lies, so the 2048 bytes at
    // the disc sector are compared with those at the AOB sector. The cast makes the multiplication
    // run in size_t.
    EXPECT_TRUE(whole.substr(size_t(s.first_sector) * 2048, 2048) == aob.substr(size_t(a.first_sector) * 2048, 2048));
    EXPECT_TRUE(whole.substr(size_t(s.last_sector) * 2048, 2048) == aob.substr(size_t(a.last_sector) * 2048, 2048));
  }

  // The project still lists this picture. The second run writes to a new name, as the first run's
  // image is still there and would defeat the check that none exists.
  fs::remove_file(disc.tracks[1].picture);
  const auto refused = run_stand_in("discWelderCHROMEII.exe", {q(disc.project), "--image", q(parent + "v.iso")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("找不到图片文件"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(parent + "v.iso"));
}

TEST(DvdAudioImage, TheVideoZoneCarriesStereoAsLpcmAndSurroundAsAc3) {
  lum::testing::TempFolder tmp;
  const FixtureDisc disc = test::make_wld_disc(tmp.path(), "Both", 2, 1.0);
  // Track 2's file is replaced below under the same name, so the project needs no change for the
  // disc to mix stereo and surround.
  ASSERT_FALSE(disc.project.empty());
  // Track 2: 5.1 at 44.1 kHz, which a DVD-Video carries only as AC3 at 48 kHz.
  ASSERT_TRUE(lum::media::run_ffmpeg({"-f", "lavfi", "-i", "sine=duration=1.0", "-af",
                                      "aformat=channel_layouts=5.1(side)", "-ar", "44100", "-sample_fmt", "s32",
                                      "-c:a", "mlp", "-strict", "-2", "-f", "mlp", "-y", q(disc.tracks[1].audio)}));
  const std::string image = tmp.path() + "both.iso";
  const auto run = run_stand_in("discWelderCHROMEII.exe", {q(disc.project), "--image", q(image)});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<test::DvdTitle> titles = test::lsdvd_titles(image);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0].format, "lpcm");
  EXPECT_EQ(titles[0].channels, 2);
  // The source's own bit depth decides what lsdvd should report. ffprobe ends its line with a
  // newline, hence the comparison with 24 and a line break; anything else is expected as 16bit.
  const std::string bits = output_of("ffprobe", {"-v", "error", "-show_entries", "stream=bits_per_raw_sample", "-of",
                                                 "csv=p=0", q(disc.tracks[0].audio)});
  EXPECT_EQ(titles[0].quantization, bits == "24\n" ? "24bit" : "16bit") << "the title set states the samples it holds";
  EXPECT_EQ(titles[1].format, "ac3");
  EXPECT_EQ(titles[1].channels, 6);
  for (const test::DvdTitle& t : titles) EXPECT_NEAR(t.seconds, 1.0, 0.2);
  // The AC3 title is looked for in the second title set, apart from the LPCM title in the first.
  const std::string vob = extract(image, "/VIDEO_TS/VTS_02_1.VOB;1", tmp.path() + "title2.vob");
  ASSERT_FALSE(vob.empty());
  // Read from the stream itself, not the disc's tables: the 44.1 kHz source has become 48 kHz, all
  // 6 channels are kept, and the rate is 448 kbps, the most DVD-Video allows for AC3.
  EXPECT_EQ(output_of("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                                  "stream=codec_name,sample_rate,channels,bit_rate", "-of", "csv=p=0",
                                  q(tmp.path() + "title2.vob")}),
            "ac3,48000,6,448000\n");
}

// Cuts the last 77 bytes off the third track's MLP file, so its beginning still reads as good MLP
// and the damage shows only towards the end.
TEST(DvdAudioImage, ADamagedMlpTrackIsRefusedByNameAndLeavesNoImage) {
  lum::testing::TempFolder tmp;
  const FixtureDisc disc = test::make_wld_disc(tmp.path(), "Damaged", 3);
  ASSERT_FALSE(disc.project.empty());
  const std::string audio = fs::read_file(disc.tracks[2].audio, 1 << 26).value_or("");
  // Stops the test if the file could not be read; with an empty string, size() - 77 below would
  // wrap around to a huge number.
  ASSERT_GT(audio.size(), 1000u);
  ASSERT_TRUE(fs::write_file(disc.tracks[2].audio, audio.substr(0, audio.size() - 77)));
  const std::string image = tmp.path() + "damaged.iso";
  const auto run = run_stand_in("discWelderCHROMEII.exe", {q(disc.project), "--image", q(image)});
  EXPECT_EQ(run.status, 1);
  // tracks[2] counts from zero, so the message has to name the third track.
  EXPECT_NE(run.err.find("第3首"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("截断"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(image));
  EXPECT_TRUE(work_left(tmp.path()).empty());
}

TEST(DvdAudioImage, ACancelledRunLeavesNothing) {
  lum::testing::TempFolder tmp;
  const FixtureDisc disc = test::make_wld_disc(tmp.path(), "Cancel", 3);
  // The same checks as for DVD-Video, with this family's own image maker and stops close to the
  // start, partway and near the end.
  expect_stops_leave_nothing(disc, lum::ProjectFamily::DiscWelder, make_dvd_audio_image, {0.01, 0.3, 0.9});
}

}  // namespace
}  // namespace lumauth
