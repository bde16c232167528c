// The audio zone of a DVD-Audio disc from MLP tracks made by FFmpeg's
// encoder: its information files read back with our own reader, its AOBs
// read by ffprobe and, cut out track by track at the sectors the title set
// names, decoded by FFmpeg to the very samples of the sources; the tracks'
// pictures as the still set, each still cut out and read by FFmpeg.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "core/file_ops.h"
#include "disc_fixture.h"
#include "dvd_audio_reader.h"
#include "mlp_units.h"
#include "model/aob_packer.h"
#include "model/audio_still_set.h"
#include "model/audio_zone.h"
#include "support/media_fixtures.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

namespace fs = lum::fs;
using lum::media::q;
using test::output_of;

// Encodes short sine tones to MLP with FFmpeg, has write_audio_zone lay them out, and checks the
// result from two sides: the test readers parse the information files, which are compared with
// each other and with the sources, while FFmpeg tools read sectors cut from the audio and still
// files. The AudioZone fixture owns the temp folder that holds sources, output folders and cuts. A
// disc test makes its tracks first, then an output folder, then writes, then reads the files back.
// Still planning and layout limits are tested without media. The flag below stays false for each
// write.
const std::atomic<bool> kNever{false};

// The strings go to FFmpeg as they stand, so they must be spelled its way. The first test treats
// any layout other than "stereo" as six channels.
struct Source {
  const char* layout;
  int rate;
  const char* sample_format;  // s32 for 24 bits, s16
  double seconds;
};

struct AudioZone : ::testing::Test {
  lum::testing::TempFolder tmp;

  // The number n picks both the file name and the pitch, 300 + 100 * n Hz, so source 1 sounds at
  // 400 Hz and source 2 at 500. Tracks of one format thus still differ in their samples, and a cut
  // at the wrong sectors cannot match by chance. A failed encode is recorded, but the path is
  // returned all the same.
  std::string make_mlp(const Source& s, int n) {
    const std::string path = tmp.path() + "source " + std::to_string(n) + ".mlp";
    const QString tone = QString("sine=frequency=%1:duration=%2").arg(300 + 100 * n).arg(s.seconds);
    // FFmpeg marks its MLP encoder as experimental and refuses to use it without "-strict -2". The
    // sine source is mono, so aformat spreads it over the wanted layout.
    EXPECT_TRUE(lum::media::run_ffmpeg({"-f", "lavfi", "-i", tone, "-af",
                                        QString("aformat=channel_layouts=%1").arg(s.layout), "-ar",
                                        QString::number(s.rate), "-sample_fmt", s.sample_format, "-c:a", "mlp",
                                        "-strict", "-2", "-f", "mlp", q(path)}));
    return path;
  }
  // Numbers count from 1: the source at index 1 becomes file 2 with the text 第2首, the same words
  // the refusal tests expect at the start of an error.
  std::vector<AudioZoneTrack> make_tracks(const std::vector<Source>& sources) {
    std::vector<AudioZoneTrack> tracks;
    for (size_t i = 0; i < sources.size(); ++i)
      tracks.push_back({make_mlp(sources[i], int(i + 1)), "第" + std::to_string(i + 1) + "首"});
    return tracks;
  }
  // The folder comes back without a trailing slash; file() puts one in when it joins the two.
  QString zone_folder(const char* name) {
    const QString folder = q(tmp.path()) + name;
    QDir().mkpath(folder);
    return folder;
  }
  // Paths are turned to GBK for the file functions, while Qt keeps them as QString. A file that
  // cannot be read comes back as an empty string, not as an error of its own.
  static std::string file(const QString& folder, const QString& name) {
    return fs::read_file(lum::utf8_to_gbk((folder + "/" + name).toStdString()), 1u << 30).value_or("");
  }
};

// Decoded samples' MD5, kept at 32 bits so 24-bit samples are whole.
std::string decoded_md5(const std::string& path) {
  // A 16-bit source and its cut are both widened to 32 bits the same way, so their sums stay
  // comparable. The whole output line is compared, not only the digits.
  return output_of("ffmpeg", {"-v", "error", "-i", q(path), "-map", "0:a:0", "-c:a", "pcm_s32le", "-f", "md5", "-"});
}

// Counts samples per channel: each takes 4 bytes, so one second of 5.1 at 48 kHz is 1,152,000
// bytes, and divided by 4 * 6 that gives 48,000.
int64_t decoded_samples(const std::string& path, int channels) {
  const std::string raw = output_of("ffmpeg", {"-v", "error", "-i", q(path), "-map", "0:a:0", "-f", "s32le", "-"});
  return static_cast<int64_t>(raw.size()) / (4 * channels);
}

TEST_F(AudioZone, TracksDecodeFromTheirSectorsBitForBitAndTitlesFollowTheFormat) {
  // Two 5.1 tracks of one format share a title; 44.1 kHz and 96 kHz stereo
  // each start one, and so does the 5.1 format coming back.
  const std::vector<Source> sources{{"5.1(side)", 48000, "s32", 1.0},
                                    {"5.1(side)", 48000, "s32", 0.6},
                                    {"stereo", 44100, "s16", 0.8},
                                    {"stereo", 96000, "s32", 0.5},
                                    {"5.1(side)", 48000, "s32", 0.3}};
  const auto tracks = make_tracks(sources);
  const QString folder = zone_folder("AUDIO_TS");
  const AudioZoneResult r = write_audio_zone(tracks, folder, kNever);
  ASSERT_TRUE(r.ok) << r.error;
  // The order matters as well as the names: the sector pointers checked below count on the files
  // lying in this order.
  EXPECT_EQ(r.files, (std::vector<QString>{"AUDIO_PP.IFO", "AUDIO_TS.IFO", "AUDIO_TS.BUP", "ATS_01_0.IFO",
                                           "ATS_01_1.AOB", "ATS_01_0.BUP"}));

  const std::string amg_bytes = file(folder, "AUDIO_TS.IFO"), atsi_bytes = file(folder, "ATS_01_0.IFO");
  // Each .BUP must be a byte-for-byte copy of its .IFO.
  EXPECT_EQ(file(folder, "AUDIO_TS.BUP"), amg_bytes);
  EXPECT_EQ(file(folder, "ATS_01_0.BUP"), atsi_bytes);
  const std::string aob = file(folder, "ATS_01_1.AOB");
  // Later checks address the audio by whole sectors, so a partial one stops the test here.
  ASSERT_EQ(aob.size() % 2048, 0u);
  const uint32_t aob_sectors = uint32_t(aob.size() / 2048);

  const test::Atsi atsi = test::read_atsi(atsi_bytes);
  EXPECT_EQ(atsi_bytes.size(), 2 * 2048u);
  EXPECT_EQ(atsi.id, "DVDAUDIO-ATS");
  // Two sectors of IFO, the audio, then two of BUP; one less, because the field holds the last
  // sector counted from 0.
  EXPECT_EQ(atsi.last_set_sector, 2 + aob_sectors + 2 - 1);
  EXPECT_EQ(atsi.last_info_sector, 1u);
  EXPECT_EQ(atsi.version, 0x12);
  // The last byte of the first 2048-byte sector, counted from 0.
  EXPECT_EQ(atsi.mat_end, 0x7FFu);
  EXPECT_EQ(atsi.aob_start, 2u);
  EXPECT_EQ(atsi.tables_sector, 1u);
  // Bits and rates as group 1 << 4 | group 2 (0xF: no group 2), the
  // channel assignment of L R | C LFE Ls Rs (12, four channels in group 2:
  // both groups 24 bits at 48 kHz, though FFmpeg's major sync names no
  // group 2) and of L R (1).
  ASSERT_EQ(atsi.formats.size(), 3u);
  // Columns are prefix, bits, rate and channel assignment; rows follow the order in which the
  // formats first appear. 16-bit stereo at 44.1 kHz has no group 2, so its bits are 0 << 4 | 0xF =
  // 0x0F and its rate is 8 << 4 | 0xF = 0x8F.
  const int expected_formats[3][4] = {{0x100, 0x22, 0x00, 12}, {0x100, 0x0F, 0x8F, 1}, {0x100, 0x2F, 0x1F, 1}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(atsi.formats[i].prefix, expected_formats[i][0]);
    EXPECT_EQ(atsi.formats[i].bits, expected_formats[i][1]);
    EXPECT_EQ(atsi.formats[i].rate, expected_formats[i][2]);
    EXPECT_EQ(atsi.formats[i].channels, expected_formats[i][3]);
  }

  // The downmix tables a stereo player mixes 5.1 down by: all sixteen the
  // published example (L, R to their side at -6.2 dB, C to both at -9.3,
  // surrounds to their side at -12.4, LFE to both at -15.5 dB).
  ASSERT_EQ(atsi.downmix.size(), 16u);
  // Each table is six pairs, a left and a right share for each channel, with 0xFF where a channel
  // does not feed that side. The surrounds come before the LFE here, unlike in the channel
  // assignment above.
  for (const std::vector<int>& table : atsi.downmix)
    EXPECT_EQ(table, (std::vector<int>{0x1E, 0xFF, 0xFF, 0x1E, 0x2D, 0x2D, 0x3C, 0xFF, 0xFF, 0x3C, 0x4B, 0x4B}));
  EXPECT_TRUE(std::all_of(atsi.downmix_rest.begin(), atsi.downmix_rest.end(), [](int b) { return b == 0; }));

  // A title ends where the format differs from the track before, not where a new format appears:
  // track 5 has the format of track 1 but still opens title 4.
  const std::vector<std::vector<int>> title_tracks{{0, 1}, {2}, {3}, {4}};
  // Formats are listed once each, so the last track points back at entry 0 instead of adding a
  // fourth.
  const int track_format[] = {0, 0, 1, 2, 0};
  // Multichannel MLP 0x0101, stereo MLP 0x0001 in the title's pointer.
  const int title_coding[] = {0x0101, 0x0001, 0x0001, 0x0101};
  ASSERT_EQ(atsi.titles.size(), title_tracks.size());
  // Kept outside the title loop, because sectors run on from title to title while the clock starts
  // again in each.
  uint32_t next_sector = 0;
  for (size_t t = 0; t < title_tracks.size(); ++t) {
    SCOPED_TRACE("title " + std::to_string(t + 1));
    const test::AtsiTitle& title = atsi.titles[t];
    // The upper half is 0x80 plus the title number counted from 1, the lower half the coding:
    // title 1 gives 0x810101, title 2 gives 0x820001.
    EXPECT_EQ(title.pointer_flags, (0x80 + int(t) + 1) << 16 | title_coding[t]);
    ASSERT_EQ(title.tracks, int(title_tracks[t].size()));
    EXPECT_EQ(title.indexes, title.tracks);
    // The title's length adds up the tracks' lengths alone; the clock's starting value is not part
    // of it.
    uint32_t pts = kFirstPts, length = 0;
    for (size_t k = 0; k < title_tracks[t].size(); ++k) {
      const int i = title_tracks[t][k];
      SCOPED_TRACE("track " + std::to_string(i + 1));
      const test::AtsiTrack& track = title.track_list[k];
      const Source& s = sources[i];
      const int channels = std::string(s.layout) == "stereo" ? 2 : 6;
      EXPECT_EQ(track.format, track_format[i]);
      EXPECT_EQ(track.title_start, k == 0 ? 0xC0 : 0);
      EXPECT_EQ(track.downmix, channels == 6 ? 0 : 0x10) << "5.1 names the first table, stereo none";
      EXPECT_EQ(track.number, int(k + 1));
      EXPECT_EQ(track.first_pts, pts) << "one clock runs through a title";
      const int64_t samples = decoded_samples(tracks[i].audio, channels);
      // One MLP access unit in 90 kHz ticks: 40 samples up to 48 kHz and 80 at 96 kHz, which is 75
      // ticks at either of those rates and about 81.6 at 44.1 kHz. The track length may be off
      // from the decoded one by that much.
      const double unit_ticks = 40.0 * (s.rate > 48000 ? 2 : 1) * 90000 / s.rate;
      EXPECT_NEAR(track.pts_length, samples * 90000.0 / s.rate, unit_ticks);
      EXPECT_EQ(track.sector_mark, 0x01000000u);
      EXPECT_EQ(track.first_sector, next_sector) << "tracks follow each other";
      ASSERT_GE(track.last_sector, track.first_sector);
      ASSERT_LT(track.last_sector, aob_sectors);
      next_sector = track.last_sector + 1;
      pts += track.pts_length, length += track.pts_length;

      // The last sector is inclusive, hence the + 1 in the length. Decoding the cut by itself
      // shows that the named range holds the whole track and nothing of its neighbours.
      const std::string cut = tmp.path() + "cut " + std::to_string(i + 1) + ".aob";
      ASSERT_TRUE(fs::write_file(cut, aob.substr(size_t(track.first_sector) * 2048,
                                                 size_t(track.last_sector - track.first_sector + 1) * 2048)));
      const std::string source_md5 = decoded_md5(tracks[i].audio);
      // Without this, two failed decodes would give two empty strings and pass as equal.
      ASSERT_FALSE(source_md5.empty());
      EXPECT_EQ(decoded_md5(cut), source_md5);
    }
    EXPECT_EQ(title.pts_length, length);
    EXPECT_EQ(title.track_table, 16) << "the tracks follow the title's 16 bytes";
    // Offsets count from the title's own start, with 20 bytes for each track entry: a title of two
    // tracks has its sector table at 56.
    EXPECT_EQ(title.sector_table, 16 + 20 * title.tracks);
    EXPECT_EQ(title.still_table, 0) << "no still table without pictures";
  }
  // Together with the check that each track starts where the last one ended, this shows the tracks
  // fill the audio with no gap and no sectors left over.
  EXPECT_EQ(next_sector, aob_sectors);
  // The field holds the last byte, so one is added. The terms are the head, 8 bytes a title
  // pointer, 16 a title and 20 + 12 a track: 8 + 32 + 64 + 160 = 264.
  EXPECT_EQ(atsi.tables_end + 1, 8 + 8 * 4 + 16 * 4 + 32 * 5u);

  const test::Amg amg = test::read_amg(amg_bytes);
  EXPECT_EQ(amg_bytes.size(), 3 * 2048u);
  EXPECT_EQ(amg.id, "DVDAUDIO-AMG");
  // The IFO and its BUP take three sectors each, so the last of the six is number 5, and the title
  // set starts at 6 when there are no stills.
  EXPECT_EQ(amg.last_amg_sector, 5u);
  EXPECT_EQ(amg.last_info_sector, 2u);
  EXPECT_EQ(amg.version, 0x12);
  EXPECT_EQ(std::vector<int>({amg.volumes, amg.volume, amg.side, amg.video_sets, amg.audio_sets}),
            std::vector<int>({1, 1, 1, 0, 1}));
  EXPECT_EQ(amg.sv_pointer, 0u);
  EXPECT_EQ(amg.no_stills_mark, 1);
  EXPECT_EQ(amg.mat_end, 0x7FFu);
  EXPECT_EQ(amg.table1, 1u);
  EXPECT_EQ(amg.table2, 2u);
  // A head of 4 bytes and 14 for each of the four titles; the last byte is number 59.
  EXPECT_EQ(amg.table_end, 4 + 14 * 4 - 1);
  ASSERT_EQ(amg.titles.size(), atsi.titles.size());
  for (size_t t = 0; t < amg.titles.size(); ++t) {
    SCOPED_TRACE("title " + std::to_string(t + 1));
    const test::AmgTitle& a = amg.titles[t];
    EXPECT_EQ(a.flags, 0x81);
    EXPECT_EQ(a.tracks, atsi.titles[t].tracks);
    EXPECT_EQ(a.pts_length, atsi.titles[t].pts_length);
    EXPECT_EQ(a.title_set, 1);
    EXPECT_EQ(a.title, int(t + 1));
    EXPECT_EQ(a.set_sector, 6u) << "ATS_01_0.IFO follows AUDIO_TS.IFO and .BUP";
    // The title table is stored twice, in sectors 1 and 2, and both must agree in each field.
    const test::AmgTitle& c = amg.titles_copy[t];
    EXPECT_EQ(std::tie(c.flags, c.tracks, c.pts_length, c.title_set, c.title, c.set_sector),
              std::tie(a.flags, a.tracks, a.pts_length, a.title_set, a.title, a.set_sector));
  }

  // The simple manager: eight copies of one block; every track in title
  // order with the title set's times and format, its sectors counted from
  // the AOB until the image is laid out.
  const std::string samg_bytes = file(folder, "AUDIO_PP.IFO");
  ASSERT_EQ(samg_bytes.size(), 8 * 16384u);
  // Comparing inside EXPECT_TRUE keeps a failure from printing 16 KiB of binary data.
  for (size_t copy = 1; copy < 8; ++copy) EXPECT_TRUE(samg_bytes.substr(copy * 16384, 16384) == samg_bytes.substr(0, 16384));
  const test::Samg samg = test::read_samg(samg_bytes);
  EXPECT_EQ(samg.id, "DVDAUDIOSAPP");
  EXPECT_EQ(samg.version, 0x12);
  ASSERT_EQ(samg.tracks.size(), sources.size());
  // Runs on over the titles, because the simple manager lists the tracks in one flat row.
  size_t n = 0;
  for (size_t t = 0; t < atsi.titles.size(); ++t)
    for (size_t k = 0; k < atsi.titles[t].track_list.size(); ++k, ++n) {
      SCOPED_TRACE("simple manager track " + std::to_string(n + 1));
      const test::SamgTrack& s = samg.tracks[n];
      const test::AtsiTrack& a = atsi.titles[t].track_list[k];
      const test::AtsiFormat& f = atsi.formats[size_t(a.format)];
      // The flags differ by 0x80 between a title's first track and the rest. The format is looked
      // up through the track's entry, so a wrong format number in either file shows up here.
      EXPECT_EQ(std::vector<int>({s.title, s.track, s.flags, s.bits, s.rate, s.channels}),
                std::vector<int>({int(t + 1), int(k + 1), k == 0 ? 0xC8 : 0x48, f.bits, f.rate, f.channels}));
      // The simple manager holds the first sector twice, and both must equal the title set's.
      EXPECT_EQ(std::tie(s.first_pts, s.pts_length, s.first_sector, s.first_sector_again, s.last_sector),
                std::tie(a.first_pts, a.pts_length, a.first_sector, a.first_sector, a.last_sector));
    }

  // ffprobe takes the AOB as MLP on sub-stream 0xa1 with the first source's format.
  const auto probe = [](const std::string& path, const char* entries) {
    return output_of("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                                 QString("stream=") + entries, "-of", "csv=p=0", q(path)});
  };
  const char* format = "codec_name,sample_rate,channels,channel_layout";
  const std::string aob_path = lum::utf8_to_gbk((folder + "/ATS_01_1.AOB").toStdString());
  EXPECT_EQ(probe(aob_path, "id"), "0xa1\n");
  EXPECT_EQ(probe(aob_path, format), probe(tracks[0].audio, format));
  // Pins the actual values, since the comparison above would also hold if both probes failed the
  // same way.
  EXPECT_EQ(probe(aob_path, format), "mlp,48000,6,5.1\n");
}

TEST_F(AudioZone, PicturesBecomeTheStillSetAndEachTrackNamesTheStillItShows) {
  // Track 1 has no picture and shows the first; track 2's picture comes
  // back on track 4; track 5's cannot be read, so it shows track 4's.
  const QColor colours[] = {QColor(200, 40, 40), QColor(40, 60, 200)};
  std::vector<std::string> pictures;
  for (int i = 0; i < 2; ++i) {
    pictures.push_back(tmp.path() + "picture " + std::to_string(i) + ".jpg");
    // The picture already has the PAL frame size and a single colour, so one averaged pixel is
    // enough to recognise it later.
    QImage image(720, 576, QImage::Format_RGB888);
    image.fill(colours[i]);
    ASSERT_TRUE(image.save(q(pictures.back()), "JPEG", 90));
  }
  const std::string broken = tmp.path() + "broken.jpg";
  // The file exists but holds no image, so the write has to go on with the picture shown before
  // rather than fail.
  ASSERT_TRUE(fs::write_file(broken, "not a picture"));
  // Five tracks of one format, so all of them land in a single title.
  std::vector<AudioZoneTrack> tracks = make_tracks(std::vector<Source>(5, {"stereo", 48000, "s16", 0.1}));
  const std::string track_pictures[] = {"", pictures[0], pictures[1], pictures[0], broken};
  for (size_t i = 0; i < tracks.size(); ++i) tracks[i].picture = track_pictures[i];
  const QString folder = zone_folder("AUDIO_TS");
  const AudioZoneResult r = write_audio_zone(tracks, folder, kNever);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.files, (std::vector<QString>{"AUDIO_PP.IFO", "AUDIO_TS.IFO", "AUDIO_TS.BUP", "AUDIO_SV.IFO",
                                           "AUDIO_SV.VOB", "AUDIO_SV.BUP", "ATS_01_0.IFO", "ATS_01_1.AOB",
                                           "ATS_01_0.BUP"}));

  const std::string asvs_bytes = file(folder, "AUDIO_SV.IFO"), vob = file(folder, "AUDIO_SV.VOB");
  EXPECT_EQ(asvs_bytes.size(), 2 * 2048u);
  EXPECT_EQ(file(folder, "AUDIO_SV.BUP"), asvs_bytes);
  ASSERT_FALSE(vob.empty());
  ASSERT_EQ(vob.size() % 2048, 0u);
  const uint32_t vob_sectors = uint32_t(vob.size() / 2048);
  const test::Asvs asvs = test::read_asvs(asvs_bytes);
  EXPECT_EQ(asvs.id, "DVDAUDIOASVS");
  EXPECT_EQ(asvs.version, 0x12);
  EXPECT_EQ(asvs.vob_start, 2u) << "the stills follow AUDIO_SV.IFO";
  EXPECT_EQ(asvs.vob_last_sector, vob_sectors - 1);
  EXPECT_EQ(vob_sectors, 2 * kStillUnitRoomSectors) << "the stills fill the room kept for two units";
  EXPECT_EQ(asvs.attributes, 0x5300) << "MPEG-2, 625/50, 4:3";
  EXPECT_EQ(asvs.palette, std::vector<uint32_t>(16, 0x00108080));
  ASSERT_EQ(asvs.units.size(), 2u) << "one unit a distinct picture";
  EXPECT_EQ(asvs.units[0].start_sector, 0u);
  for (size_t u = 0; u < 2; ++u) {
    SCOPED_TRACE("unit " + std::to_string(u + 1));
    const test::AsvsUnit& unit = asvs.units[u];
    // A unit holds one still, and the number of its first still runs on over the units, counted
    // from 1.
    EXPECT_EQ(std::vector<int>({unit.stills, unit.attributes_number, unit.first_still}),
              std::vector<int>({1, 0, int(u + 1)}));
    EXPECT_EQ(unit.offsets, std::vector<int>{0});
    // A unit's end is not stored: it is where the next unit starts, or the end of the VOB for the
    // last one.
    const uint32_t end = u + 1 < asvs.units.size() ? asvs.units[u + 1].start_sector : vob_sectors;
    ASSERT_LT(unit.start_sector, end);
    // The unit's sectors alone: packs, read by FFmpeg as one PAL still of its picture.
    const std::string still = vob.substr(size_t(unit.start_sector) * 2048, size_t(end - unit.start_sector) * 2048);
    // 0x1BA is the MPEG pack start code; finding it at each sector shows that every pack fills
    // exactly one.
    for (size_t at = 0; at < still.size(); at += 2048) EXPECT_EQ(test::rd32(still, at), 0x1BAu) << at;
    const std::string cut = tmp.path() + "still " + std::to_string(u) + ".vob";
    ASSERT_TRUE(fs::write_file(cut, still));
    // (The stream's decoder buffer side data follows on the line.)
    const std::string probed = output_of("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_frames",
                                                     "-show_entries", "stream=codec_name,width,height,nb_read_frames",
                                                     "-of", "csv=p=0", q(cut)});
    // Searching backwards from position 0 tests only the start of the string, so what follows on
    // the line does not matter. The 1 is the number of frames decoded.
    EXPECT_EQ(probed.rfind("mpeg2video,720,576,1,", 0), 0u) << probed;
    // Scaling to 1 by 1 boils the frame down to one pixel of three bytes.
    const std::string pixel = output_of("ffmpeg", {"-v", "error", "-i", q(cut), "-vf", "scale=1:1", "-frames:v", "1",
                                                   "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    ASSERT_EQ(pixel.size(), 3u);
    const int expected[] = {colours[u].red(), colours[u].green(), colours[u].blue()};
    // The cast to uint8_t comes first because char may be signed, which would turn 200 into -56.
    // The tolerance of 12 covers the losses of JPEG, MPEG-2 and the colour conversions.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(int(uint8_t(pixel[size_t(c)])), expected[c], 12) << "channel " << c;
  }

  // The manager points past its copy at the stills, and past them at the title set.
  EXPECT_EQ(r.layout.still_set_sectors, 2 + vob_sectors + 2);
  const test::Amg amg = test::read_amg(file(folder, "AUDIO_TS.IFO"));
  EXPECT_EQ(amg.no_stills_mark, 0);
  EXPECT_EQ(amg.sv_pointer, 6u) << "AUDIO_SV.IFO follows AUDIO_TS.IFO and .BUP";
  EXPECT_EQ(amg.last_amg_sector, 5u);
  ASSERT_EQ(amg.titles.size(), 1u);
  // The stills lie between the manager and the title set, so the title set moves back from sector
  // 6 by their whole length.
  EXPECT_EQ(amg.titles[0].set_sector, 6 + r.layout.still_set_sectors);
  EXPECT_EQ(amg.titles_copy[0].set_sector, amg.titles[0].set_sector);

  // Each track names its unit, shown from its start as a timed slide show.
  const test::Atsi atsi = test::read_atsi(file(folder, "ATS_01_0.IFO"));
  ASSERT_EQ(atsi.titles.size(), 1u);
  const test::AtsiTitle& title = atsi.titles[0];
  ASSERT_EQ(title.tracks, 5);
  EXPECT_EQ(title.still_table, title.sector_table + 12 * 5);
  // Pictures add 6 + 10 bytes a track to the 20 + 12 each track has anyway: 32 + 48 * 5 = 272.
  EXPECT_EQ(atsi.tables_end + 1, 8 + 8 + 16 + (20 + 12 + 6 + 10) * 5u);
  const int units[] = {1, 1, 2, 1, 1};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("track " + std::to_string(k + 1));
    const test::AtsiTrack& t = title.track_list[size_t(k)];
    // The showings are byte ranges in the still table: five entries of 6 bytes come first, so
    // track 1 has bytes 30 to 39 and track 5 has 70 to 79.
    EXPECT_EQ(std::vector<int>({t.still_unit, t.still_mode, t.showings_first, t.showings_last, t.still_number,
                                t.still_track}),
              std::vector<int>({units[k], 0, 30 + 10 * k, 39 + 10 * k, 1, k + 1}));
    EXPECT_EQ(t.still_time, 0u);
  }
}

TEST(StillSetPlan, EachDistinctPictureIsOneUnitAndTracksWithoutOneShowTheOneBefore) {
  std::vector<std::string> many;
  for (int i = 1; i <= kMostStillUnits + 2; ++i) many.push_back("p" + std::to_string(i) + ".jpg");
  std::vector<int> many_units;
  // Pictures past the limit get no unit of their own; their tracks stay on the last one, so the
  // final three entries are all kMostStillUnits.
  for (int i = 1; i <= kMostStillUnits + 2; ++i) many_units.push_back(std::min(i, kMostStillUnits));
  struct Case {
    const char* what;
    std::vector<std::string> pictures;
    size_t units;
    std::vector<int> track_units;
  };
  // A leading track without a picture has none before it and takes unit 1, while a later one keeps
  // the unit of its predecessor. With no pictures at all the track list is empty, not filled with
  // zeros.
  const Case cases[] = {
      {"no pictures", {"", ""}, 0, {}},
      {"leading, repeated and missing", {"", "a", "", "b", "a"}, 2, {1, 1, 1, 2, 1}},
      {"past the most units", many, size_t(kMostStillUnits), many_units},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StillSetPlan plan = plan_still_set(c.pictures);
    EXPECT_EQ(plan.pictures.size(), c.units);
    EXPECT_EQ(plan.track_units, c.track_units);
  }
}

TEST_F(AudioZone, PacksCarryEachTrackUnchangedWithItsUnitsTimed) {
  const std::vector<Source> sources{{"5.1(side)", 48000, "s32", 0.7}, {"stereo", 44100, "s16", 0.4}};
  const auto tracks = make_tracks(sources);
  const QString folder = zone_folder("AUDIO_TS");
  const AudioZoneResult r = write_audio_zone(tracks, folder, kNever);
  ASSERT_TRUE(r.ok) << r.error;
  const std::string aob = file(folder, "ATS_01_1.AOB");
  const test::Atsi atsi = test::read_atsi(file(folder, "ATS_01_0.IFO"));
  ASSERT_EQ(atsi.titles.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("track " + std::to_string(i + 1));
    const test::AtsiTrack& track = atsi.titles[i].track_list[0];
    const std::string source = fs::read_file(tracks[i].audio, 1 << 26).value_or("");
    // Where each access unit starts in the source, and its PTS.
    std::map<size_t, uint64_t> unit_pts;
    const int rate = sources[i].rate;
    for (size_t at = 0, n = 0; at + 2 <= source.size(); ++n) {
      // Rounded to the nearest tick from the unit's number, not summed up, so errors do not grow:
      // at 44.1 kHz units 1 and 2 come 82 and 163 ticks after the first. The fixed 40 samples hold
      // because neither source is above 48 kHz.
      unit_pts[at] = kFirstPts + (n * 40 * 90000 + rate / 2) / rate;
      // The low 12 bits of a unit's first two bytes give its length in 16-bit words, hence the
      // doubling.
      at += (test::rd16(source, at) & 0xFFF) * 2;
    }
    std::string carried;
    uint64_t last_scr = 0;
    for (uint32_t s = track.first_sector; s <= track.last_sector; ++s) {
      SCOPED_TRACE("sector " + std::to_string(s));
      const std::string sector = aob.substr(size_t(s) * 2048, 2048);
      const test::AobPack p = test::read_pack(sector);
      ASSERT_TRUE(p.pack_start);
      EXPECT_EQ(p.system_header, s == track.first_sector) << "a system header starts each title";
      EXPECT_EQ(p.stream, 0xBD);
      EXPECT_EQ(p.substream, 0xA1);
      EXPECT_EQ(p.private_length, 6);
      EXPECT_NE(p.private_byte6, 0x80) << "else readers take it for DVD-Video LPCM";
      // The counter wraps after 31.
      EXPECT_EQ(p.counter, int(s - track.first_sector) % 32) << "counted from each title's start";
      EXPECT_GE(p.scr, last_scr);
      last_scr = p.scr;
      // A pack in which no unit starts has neither a pointer nor a PTS; one without the other is
      // an error.
      ASSERT_EQ(p.pts.has_value(), p.unit_pointer != 0);
      if (p.pts) {
        // A pointer of 5 means the first payload byte. With 2000 bytes carried so far and a
        // pointer of 25, the unit starts at source byte 2020. This needs the count from before the
        // pack's own payload is added.
        const size_t unit = carried.size() + (p.unit_pointer - 5);
        ASSERT_TRUE(unit_pts.count(unit)) << "the pointer finds a unit's start";
        EXPECT_EQ(*p.pts, unit_pts[unit]);
        EXPECT_EQ(p.dts, p.pts);
        // The SCR counts at 27 MHz and the DTS at 90 kHz, hence the factor of 300.
        EXPECT_LE(p.scr, *p.dts * 300) << "a pack arrives before its unit is decoded";
      }
      // A negative value means the pack has no padding.
      if (p.padding >= 0) {
        EXPECT_EQ(s, track.last_sector) << "only a track's last pack is padded";
      }
      carried += p.payload;
    }
    EXPECT_TRUE(carried == source) << "the track's bytes, unchanged and in order";
  }
}

TEST_F(AudioZone, AudioPastOneFileGoesOnInTheNextAobFile) {
  const auto tracks = make_tracks({{"5.1(side)", 48000, "s32", 1.0}, {"stereo", 96000, "s32", 0.5}});
  const QString whole = zone_folder("whole"), split = zone_folder("split");
  const AudioZoneResult one = write_audio_zone(tracks, whole, kNever);
  // Tiny on purpose, so that a second of audio already spills over several files.
  constexpr uint32_t kSectorsPerFile = 16;
  const AudioZoneResult many = write_audio_zone(tracks, split, kNever, {}, kSectorsPerFile);
  ASSERT_TRUE(one.ok && many.ok) << one.error << many.error;
  const std::string aob = file(whole, "ATS_01_1.AOB");
  // Rounds up, so a partly filled last file counts too: 100 sectors at 16 a file would make 7.
  const size_t files = (aob.size() / 2048 + kSectorsPerFile - 1) / kSectorsPerFile;
  ASSERT_GE(files, 3u);
  EXPECT_GT(one.layout.titles[0].tracks[0].last_sector, 2 * kSectorsPerFile) << "the first track alone spans three files";
  std::vector<QString> expected{"AUDIO_PP.IFO", "AUDIO_TS.IFO", "AUDIO_TS.BUP", "ATS_01_0.IFO"};
  std::string joined;
  for (size_t f = 1; f <= files; ++f) {
    expected.push_back(QString("ATS_01_%1.AOB").arg(f));
    const std::string part = file(split, expected.back());
    // Each file but the last is filled to the limit, and the last holds what remains.
    EXPECT_EQ(part.size(), f < files ? kSectorsPerFile * 2048 : aob.size() - (files - 1) * kSectorsPerFile * 2048);
    joined += part;
  }
  expected.push_back("ATS_01_0.BUP");
  EXPECT_EQ(many.files, expected);
  EXPECT_TRUE(joined == aob);
  EXPECT_EQ(file(split, "ATS_01_0.IFO"), file(whole, "ATS_01_0.IFO")) << "sectors count on across files";
}

TEST_F(AudioZone, DamagedOrForeignTracksAreRefusedNamingTheTrack) {
  struct Case {
    const char* what;
    // Takes the intact bytes by value and returns the damaged ones, so the original stays whole
    // for the next case.
    std::function<std::string(std::string)> damage;
    const char* reason;
    size_t unit = 0;  // the unit whose offset the error names; 0 for none
  };
  // Only the second track gets damaged, so an error that always named the first track would be
  // caught.
  const auto tracks = make_tracks({{"stereo", 48000, "s16", 0.4}, {"stereo", 48000, "s16", 0.4}});
  const std::string good = fs::read_file(tracks[1].audio, 1 << 26).value_or("");
  ASSERT_GT(good.size(), 200u);
  const std::vector<test::MlpUnit> units = test::mlp_units(good);
  ASSERT_GT(units.size(), 2u);
  const size_t second_unit = units[1].at;
  // A later major sync (the first is where the format is read) and the
  // audio of a unit without one (after its header and its one substream's
  // directory entry).
  const auto later = std::find_if(units.begin() + 1, units.end(), [](const test::MlpUnit& u) { return u.major_sync; });
  ASSERT_NE(later, units.end());
  const size_t sync = later->at, sync_at = sync + test::kMlpUnitHeader;
  const size_t audio = second_unit + test::kMlpUnitHeader + 2 + 5;
  // XOR is sure to change the byte whatever it held. When a unit is given, its major sync is
  // sealed again after the change, so the check bytes match and the reader gets as far as
  // comparing formats; left out, the CRC itself must fail.
  const auto changed = [](size_t at, uint8_t bits, size_t sealed_unit = std::string::npos) {
    return [=](std::string b) {
      b[at] = char(b[at] ^ bits);
      if (sealed_unit != std::string::npos) test::seal_major_sync(b, sealed_unit);
      return b;
    };
  };
  const Case cases[] = {
      {"cut off", [](std::string b) { return b.substr(0, b.size() - 100); }, "截断"},
      {"unit header changed", changed(second_unit + 2, 0x10), "校验不符", second_unit},
      {"no MLP at all", [](std::string b) { return "RIFF" + std::string(60, 'x') + b.substr(64); }, "不是MLP音频"},
      // A later major sync changed and its CRC made to match: the stream changes as it goes.
      {"a later major sync's rate", changed(sync_at + test::kMlpSyncRates, 0x80, sync), "改变了音频格式", sync},
      {"a later major sync's flags", changed(sync_at + test::kMlpSyncFlags, 0x40, sync), "改变了音频格式", sync},
      {"a later major sync with no substreams", changed(sync_at + test::kMlpSyncSubstreams, 0x10, sync),
       "改变了音频格式", sync},
      // Changed as damage leaves it: the major sync fails its CRC.
      {"a later major sync's rate, CRC unchanged", changed(sync_at + test::kMlpSyncRates, 0x80), "同步头校验不符", sync},
      {"a later major sync's check bytes", changed(sync_at + test::kMlpSyncBytes - 1, 0x01), "同步头校验不符", sync},
      {"one bit of audio", changed(audio, 0x04), "子流校验不符", second_unit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Overwrites the track from the intact copy each time, so damages do not add up from case to
    // case.
    ASSERT_TRUE(fs::write_file(tracks[1].audio, c.damage(good)));
    const AudioZoneResult r = write_audio_zone(tracks, zone_folder(c.what), kNever);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.rfind("第2首：", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    // Cases that expect no offset leave this at 0, which no damaged unit here uses, because the
    // first unit is never the target.
    if (c.unit) {
      EXPECT_NE(r.error.find("第" + std::to_string(c.unit) + "字节处"), std::string::npos) << r.error;
    }
  }
}

TEST_F(AudioZone, AHundredTracksMakeTwoTitlesAndTheTitleSetGrows) {
  // One short encode is copied a hundred times. With a single format throughout, only the limit of
  // 99 tracks a title can force the second title.
  const std::string one = make_mlp({"stereo", 48000, "s16", 0.05}, 1);
  std::vector<AudioZoneTrack> tracks;
  for (int i = 1; i <= 100; ++i) {
    const std::string copy = tmp.path() + "track " + std::to_string(i) + ".mlp";
    ASSERT_TRUE(fs::copy_file(one, copy));
    tracks.push_back({copy, "第" + std::to_string(i) + "首"});
  }
  const QString folder = zone_folder("AUDIO_TS");
  const AudioZoneResult r = write_audio_zone(tracks, folder, kNever);
  ASSERT_TRUE(r.ok) << r.error;
  const std::string ifo = file(folder, "ATS_01_0.IFO");
  // 8 + 2 * 8 + 2 * 16 + 100 * (20 + 12) bytes of tables: two sectors after the first.
  ASSERT_EQ(ifo.size(), 3 * 2048u);
  const test::Atsi atsi = test::read_atsi(ifo);
  EXPECT_EQ(atsi.last_info_sector, 2u);
  EXPECT_EQ(atsi.aob_start, 3u);
  EXPECT_EQ(atsi.last_set_sector, 3 + r.layout.aob_sectors + 3 - 1);
  ASSERT_EQ(atsi.titles.size(), 2u);
  EXPECT_EQ(atsi.titles[0].tracks, 99);
  EXPECT_EQ(atsi.titles[1].tracks, 1);
  const test::AtsiTrack& last = atsi.titles[0].track_list[98];
  EXPECT_EQ(last.number, 99);
  // The new title starts its clock afresh, but its sectors go on right after track 99.
  EXPECT_EQ(atsi.titles[1].track_list[0].first_sector, last.last_sector + 1);
  EXPECT_EQ(atsi.titles[1].track_list[0].first_pts, uint32_t(kFirstPts)) << "a new title's clock starts again";
  const test::Amg amg = test::read_amg(file(folder, "AUDIO_TS.IFO"));
  ASSERT_EQ(amg.titles.size(), 2u);
  EXPECT_EQ(amg.titles[0].tracks, 99);
  EXPECT_EQ(amg.titles[0].pts_length, atsi.titles[0].pts_length);
}

TEST(DvdAudioLayout, MoreThanTheFormatHoldsIsRefusedNamingTheLimit) {
  // `titles` titles of `tracks` tracks each, then one of `last` tracks.
  const auto layout = [](size_t titles, size_t tracks, size_t last = 0) {
    AudioZoneLayout l;
    l.formats.resize(1);
    l.titles.assign(titles, AtsTitle{std::vector<AtsTrack>(tracks)});
    if (last) l.titles.push_back(AtsTitle{std::vector<AtsTrack>(last)});
    return l;
  };
  struct Case {
    const char* what;
    AudioZoneLayout layout;
    const char* limit;  // empty: it fits
  };
  // The totals sit on either side of the limit: 3 * 99 + 17 = 314 fits, 3 * 99 + 18 = 315 does
  // not. The last case breaks several limits at once, so it asks only for a 99 in the message and
  // leaves open which limit is named.
  const Case cases[] = {
      {"99 titles", layout(99, 1), ""},
      {"a title of 99 tracks", layout(1, 99), ""},
      {"314 tracks", layout(3, 99, 17), ""},
      {"100 titles", layout(100, 1), "最多只能有99个标题"},
      {"a title of 100 tracks", layout(1, 100), "最多只能有99首曲目"},
      {"315 tracks", layout(3, 99, 18), "最多只能有314首曲目"},
      {"12,800 tracks", layout(128, 100), "99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string why = layout_refusal(c.layout);
    if (std::string(c.limit).empty()) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.limit), std::string::npos) << why;
    }
  }
}

TEST_F(AudioZone, ADiscOfMoreTracksOrTitlesThanTheFormatHoldsIsRefusedNamingTheLimit) {
  const std::string at48 = make_mlp({"stereo", 48000, "s16", 0.05}, 1);
  const std::string at44 = make_mlp({"stereo", 44100, "s16", 0.05}, 2);
  // The source is picked by the track's number, counted from 1. The lambdas passed in must spell
  // out their reference return type: by default they would return a copy, and the reference
  // std::function hands on would dangle.
  const auto copies = [&](int n, const std::function<const std::string&(int)>& source) {
    std::vector<AudioZoneTrack> tracks;
    for (int i = 1; i <= n; ++i) {
      const std::string copy = tmp.path() + "track " + std::to_string(i) + ".mlp";
      EXPECT_TRUE(fs::copy_file(source(i), copy));
      tracks.push_back({copy, "第" + std::to_string(i) + "首"});
    }
    return tracks;
  };
  // 315 tracks: one more than AUDIO_PP.IFO lists; refused before a file is opened.
  const AudioZoneResult many =
      write_audio_zone(copies(kMostDiscTracks + 1, [&](int) -> const std::string& { return at48; }),
                       zone_folder("many"), kNever);
  EXPECT_FALSE(many.ok);
  EXPECT_NE(many.error.find("最多只能有314首曲目"), std::string::npos) << many.error;
  EXPECT_NE(many.error.find("315首"), std::string::npos) << many.error;
  // zone_folder has already created the folder, so it exists and must still be empty.
  EXPECT_TRUE(QDir(q(tmp.path()) + "many").isEmpty()) << "nothing is written";
  // 100 tracks whose formats alternate: 100 titles, one more than a title set holds.
  const AudioZoneResult titles = write_audio_zone(
      copies(kMostTitles + 1, [&](int i) -> const std::string& { return i % 2 ? at48 : at44; }), zone_folder("titles"),
      kNever);
  EXPECT_FALSE(titles.ok);
  // Each change of format opens a title, so track 100 is the first to need a hundredth one, and
  // the error names that track.
  EXPECT_EQ(titles.error.rfind("第100首：", 0), 0u) << titles.error;
  EXPECT_NE(titles.error.find("最多只能有99个标题"), std::string::npos) << titles.error;
}

}  // namespace
}  // namespace lumauth
