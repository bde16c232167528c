// WAV tracks in the audio zone of a DVD-Audio disc, as LPCM (sub-stream
// 0xA0): read back pack by pack with our own reader and stereo decoded by VLC,
// each equal to its source's samples; formats the disc cannot carry are
// refused with the reason, nothing re-encoded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <unistd.h>

#include "core/file_ops.h"
#include "disc_fixture.h"
#include "dvd_audio_reader.h"
#include "model/aob_packer.h"
#include "model/audio_zone.h"
#include "model/dvd_audio_lpcm.h"
#include "support/media_fixtures.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

namespace fs = lum::fs;
using lum::media::q;
using test::output_of;

// Builds WAV files with ffmpeg, writes them into an audio zone and compares what comes back with
// ffmpeg's own decoding of the same files. In the tests that loop over kSources, a row's index is
// also the index of its title and of its format in the title set, so the order of the table is
// part of what is expected. The sectors are checked in two ways: taken apart pack by pack, and cut
// out per stereo track for VLC to decode. Further tests cover single and mixed discs, the byte
// order of sample groups, and the choice or refusal of a format. kNever stays false and goes to
// each write_audio_zone call.
const std::atomic<bool> kNever{false};

// One source and the codes expected for it. In the table a nibble of bits_code is 0 for 16 bits
// and 2 for 24; a nibble of rate_code is 8, 0, 9 or 1 for 44.1, 48, 88.2 or 96 kHz. Mono and
// stereo have F in the low nibble, wider layouts repeat the first: 24-bit 5.1 gives 0x22, 24-bit
// stereo 0x2F. The channels field must agree with the layout, as the frame arithmetic divides by
// it.
struct Wav {
  const char* layout;
  int channels;
  int rate;
  int bits;
  double seconds;
  // What the title set says of it: bits and rates of both groups, the channel assignment.
  int bits_code, rate_code, assignment;
};

// Every channel count, both depths and all four rates of 1 to 6 channels;
// odd lengths, so that the last unit is short and the last frame unpaired.
// The first three are stereo 16-bit 44.1 kHz, 5.1 24-bit 48 kHz and stereo
// 24-bit 96 kHz.
const Wav kSources[] = {{"stereo", 2, 44100, 16, 0.73, 0x0F, 0x8F, 1},  {"5.1", 6, 48000, 24, 0.61, 0x22, 0x00, 12},
                        {"stereo", 2, 96000, 24, 0.4501, 0x2F, 0x1F, 1}, {"mono", 1, 88200, 24, 0.31, 0x2F, 0x9F, 0},
                        {"3.0", 3, 44100, 16, 0.43, 0x00, 0x88, 7},      {"quad", 4, 96000, 24, 0.27, 0x22, 0x11, 3},
                        {"5.0", 5, 88200, 16, 0.35, 0x00, 0x99, 9},      {"5.1", 6, 48000, 16, 0.29, 0x00, 0x00, 12}};
constexpr int kSourceCount = int(std::size(kSources));

// Each channel its own signal, so that a channel out of place shows.
QString channel_signals(int channels) {
  // The gains keep each sum within 0.7 of full scale, so no sample clips.
  const char* each[] = {"0.6*(random(0)*2-1)", "0.5*sin(2*PI*440*t)+0.1*(random(1)*2-1)",
                        "0.4*sin(2*PI*660*t)+0.2*(random(2)*2-1)", "0.3*(random(3)*2-1)",
                        "0.7*sin(2*PI*110*t)*random(4)", "0.2*sin(2*PI*1000*t)+0.1*(random(5)*2-1)"};
  QStringList list;
  // Takes 1 to 6 channels, as there are six expressions; aevalsrc expects them separated by '|'.
  for (int c = 0; c < channels; ++c) list << each[c];
  return list.join('|');
}

// Decodes to interleaved 32-bit samples with the source's bits at the top: a 16-bit 0x1234 becomes
// 0x12340000. Sources, VLC's output and test::lpcm_samples can therefore be compared directly,
// whatever the depth. If ffmpeg prints nothing, the result is empty.
std::vector<int32_t> s32_samples(const std::string& path) {
  const std::string raw = output_of("ffmpeg", {"-v", "error", "-i", q(path), "-map", "0:a:0", "-f", "s32le", "-"});
  std::vector<int32_t> s(raw.size() / 4);
  std::memcpy(s.data(), raw.data(), s.size() * 4);
  return s;
}

struct LpcmZone : ::testing::Test {
  lum::testing::TempFolder tmp;

  // The number n keeps the sources of one test apart. A failed ffmpeg run is recorded with
  // EXPECT_TRUE, since gtest's ASSERT macros work only in functions returning void; the path is
  // returned all the same.
  std::string make_wav(const Wav& w, int n) {
    const std::string path = tmp.path() + "source " + std::to_string(n) + ".wav";
    EXPECT_TRUE(lum::media::run_ffmpeg(
        {"-f", "lavfi", "-i",
         QString("aevalsrc='%1':s=%2:d=%3:c=%4").arg(channel_signals(w.channels)).arg(w.rate).arg(w.seconds).arg(w.layout),
         "-c:a", w.bits == 16 ? "pcm_s16le" : "pcm_s24le", q(path)}));
    return path;
  }
  std::vector<AudioZoneTrack> make_tracks() {
    std::vector<AudioZoneTrack> tracks;
    for (int i = 0; i < kSourceCount; ++i)
      tracks.push_back({make_wav(kSources[i], i + 1), "第" + std::to_string(i + 1) + "首"});
    return tracks;
  }
  // Returns the folder without a closing slash, which file() puts in.
  QString zone(const char* name) {
    const QString folder = q(tmp.path()) + name;
    QDir().mkpath(folder);
    return folder;
  }
  // The path goes to read_file in GBK, while QString yields UTF-8. A file that can't be read comes
  // back as an empty string, so it shows up in the checks on the parsed contents.
  static std::string file(const QString& folder, const QString& name) {
    return fs::read_file(lum::utf8_to_gbk((folder + "/" + name).toStdString()), 1u << 30).value_or("");
  }
};

// Neighbouring rows of kSources differ in format, so each track has to open a title of its own,
// and track_list[0] is the whole title.
TEST_F(LpcmZone, PacksCarryEachWavsSamplesInTheDiscsOrderWithUnitsTimed) {
  const auto tracks = make_tracks();
  const QString folder = zone("AUDIO_TS");
  const AudioZoneResult r = write_audio_zone(tracks, folder, kNever);
  ASSERT_TRUE(r.ok) << r.error;
  const std::string aob = file(folder, "ATS_01_1.AOB");
  const test::Atsi atsi = test::read_atsi(file(folder, "ATS_01_0.IFO"));
  ASSERT_EQ(atsi.formats.size(), size_t(kSourceCount));
  ASSERT_EQ(atsi.titles.size(), size_t(kSourceCount)) << "a format, a title";
  for (int i = 0; i < kSourceCount; ++i) {
    SCOPED_TRACE("track " + std::to_string(i + 1));
    const Wav& w = kSources[i];
    const test::AtsiFormat& f = atsi.formats[size_t(i)];
    EXPECT_EQ(std::vector<int>({f.prefix, f.bits, f.rate, f.channels}),
              std::vector<int>({0, w.bits_code, w.rate_code, w.assignment}));
    const test::AtsiTrack& track = atsi.titles[size_t(i)].track_list[0];
    EXPECT_EQ(track.format, i);
    // Only tracks of more than two channels have 0 here; mono and stereo have 0x10.
    EXPECT_EQ(track.downmix, w.channels > 2 ? 0 : 0x10);
    EXPECT_EQ(atsi.titles[size_t(i)].pointer_flags & 0xFFFF, 0x0100) << "LPCM";
    const std::vector<int32_t> source = s32_samples(tracks[size_t(i)].audio);
    const int64_t frames = int64_t(source.size()) / w.channels;
    // An access unit is 40 frames at 44.1 and 48 kHz and 80 at 88.2 and 96 kHz, which covers the
    // rates in kSources.
    const int unit_frames = 40 * (w.rate > 48000 ? 2 : 1);
    // A sample group is two frames of all channels, the smallest piece that can be unpacked: 2 * 6
    // * 24 / 8 = 36 bytes for 24-bit 5.1, 8 bytes for 16-bit stereo.
    const int group_bytes = 2 * w.channels * w.bits / 8;
    // For 24-bit 5.1 at 48 kHz this is 40 * 6 * 24 / 8 = 720 bytes.
    const size_t unit_bytes = size_t(unit_frames) * w.channels * w.bits / 8;
    EXPECT_EQ(track.first_pts, uint32_t(kFirstPts));
    // Lengths are in ticks of 90 kHz: 32193 frames at 44.1 kHz give 65700. One frame more would
    // add 2.04 ticks there, beyond the tolerance of 1.
    EXPECT_NEAR(track.pts_length, frames * 90000.0 / w.rate, 1.0) << "the real samples, not the pairing frame";

    // Units run across pack borders, so the payloads are joined and positions are counted from the
    // start of the track.
    std::string carried;
    for (uint32_t s = track.first_sector; s <= track.last_sector; ++s) {
      SCOPED_TRACE("sector " + std::to_string(s));
      const test::AobPack p = test::read_pack(aob.substr(size_t(s) * 2048, 2048));
      ASSERT_TRUE(p.pack_start);
      EXPECT_EQ(p.substream, 0xA0);
      ASSERT_GE(p.private_length, 11);
      // A rest of group_bytes or more would have had room for another group, so the padding must
      // stay below one group.
      EXPECT_LT(p.private_length, 11 + group_bytes) << "a full pack's rest pads its private header";
      EXPECT_NE(p.private_byte6, 0x80) << "else readers take it for DVD-Video LPCM";
      // private_length counts from the unit pointer up to the payload. Stepping back by it lands
      // on the pointer, and 2 more bytes skip that.
      const size_t fields = p.payload_at - size_t(p.private_length) + 2;  // after the unit pointer
      const std::string sector = aob.substr(size_t(s) * 2048, 2048);
      EXPECT_EQ(test::rd8(sector, fields + 1), uint32_t(w.bits_code));
      EXPECT_EQ(test::rd8(sector, fields + 2), uint32_t(w.rate_code));
      EXPECT_EQ(test::rd8(sector, fields + 4), uint32_t(w.assignment));
      EXPECT_EQ(p.payload.size() % size_t(group_bytes), 0u) << "whole sample groups only";
      // A pack has a time stamp exactly when a unit starts in it; a pointer of 0 says that none
      // does.
      ASSERT_EQ(p.pts.has_value(), p.unit_pointer != 0);
      EXPECT_FALSE(p.dts.has_value()) << "LPCM packs carry a PTS alone";
      if (p.pts) {
        // The pointer counts from the second of its own two bytes. With a private length of 11, a
        // pointer of 10 is the first payload byte and one of 30 lies 20 bytes in. The payload of
        // the earlier packs is added to get the position in the track.
        const size_t at = carried.size() + size_t(p.unit_pointer) - size_t(p.private_length - 1);
        ASSERT_EQ(at % unit_bytes, 0u) << "the pointer finds a unit's start";
        const int64_t unit_start = int64_t(at / unit_bytes) * unit_frames;
        // Rounded to the nearest tick from the track's start, so rounding errors don't add up: the
        // second unit at 44.1 kHz starts at frame 40, which is 81.63 ticks and becomes 82.
        EXPECT_EQ(*p.pts, uint64_t(kFirstPts + (unit_start * 90000 + w.rate / 2) / w.rate));
      }
      if (p.padding >= 0) {
        EXPECT_EQ(s, track.last_sector) << "only a track's last pack is padded";
      }
      carried += p.payload;
    }
    std::vector<int32_t> read = test::lpcm_samples(carried, w.bits, w.channels);
    ASSERT_EQ(int64_t(read.size()) / w.channels, frames + frames % 2) << "an odd track ends with one silent frame";
    // The added frame has to be checked before the resize below cuts it off.
    EXPECT_TRUE(std::all_of(read.begin() + int64_t(source.size()), read.end(), [](int32_t v) { return v == 0; }));
    read.resize(source.size());
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both sample lists on a failure.
    EXPECT_TRUE(read == source) << "the source's samples, bit for bit";
  }
}

// VLC refuses to run as root: then it runs as nobody, in a folder nobody may write.
TEST_F(LpcmZone, VlcDecodesEachTrackToItsSourceBitForBit) {
  const QString vlc = QStandardPaths::findExecutable("cvlc");
  if (vlc.isEmpty()) GTEST_SKIP() << "VLC is not installed (apt-get install vlc-bin vlc-plugin-base)";
  const bool root = geteuid() == 0;
  if (root && QStandardPaths::findExecutable("setpriv").isEmpty()) GTEST_SKIP() << "as root VLC needs setpriv";
  const auto tracks = make_tracks();
  const QString folder = zone("AUDIO_TS");
  const AudioZoneResult r = write_audio_zone(tracks, folder, kNever);
  ASSERT_TRUE(r.ok) << r.error;
  const std::string aob = file(folder, "ATS_01_1.AOB");
  const test::Atsi atsi = test::read_atsi(file(folder, "ATS_01_0.IFO"));
  ASSERT_EQ(atsi.titles.size(), size_t(kSourceCount));
  // Kept apart from the fixture's folder, because the user nobody must be able to read the cut
  // track and write the decoded one here.
  QTemporaryDir open_dir(QDir::tempPath() + "/lumarest-vlc-XXXXXX");
  ASSERT_TRUE(open_dir.isValid());
  // A QTemporaryDir is open to its owner alone at first. Under setpriv VLC runs as nobody and
  // nogroup, to whom the permissions for others apply.
  QFile::setPermissions(open_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther |
                                             QFileDevice::ExeOther);
  // VLC reads multichannel LPCM in an order of its own, which neither the
  // reader library nor the open authoring tool uses: stereo only.
  for (int i = 0; i < kSourceCount; ++i) {
    const Wav& w = kSources[i];
    if (w.channels != 2) continue;
    SCOPED_TRACE("track " + std::to_string(i + 1));
    const test::AtsiTrack& track = atsi.titles[size_t(i)].track_list[0];
    const QString cut = open_dir.filePath(QString("track%1.aob").arg(i + 1));
    const QString decoded = open_dir.filePath(QString("track%1.wav").arg(i + 1));
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // last_sector is inclusive, hence the + 1. VLC gets one track's packs only, so it meets a
    // single format and a single clock.
    const std::string bytes =
        aob.substr(size_t(track.first_sector) * 2048, size_t(track.last_sector - track.first_sector + 1) * 2048);
    out.write(bytes.data(), qint64(bytes.size()));
    out.close();
    // float32 holds 24-bit samples exactly.
    QStringList args{"-q", "--no-video", "--aout=afile", "--audiofile-file=" + decoded,
                     QString("--audiofile-format=") + (w.bits == 16 ? "s16" : "float32"), "--no-audio-time-stretch",
                     "--audio-resampler=none", "--play-and-exit", cut};
    QString program = vlc;
    if (root) {
      // The original arguments follow the VLC path, so setpriv starts env, and env starts VLC.
      // HOME points to the open folder, where nobody can write.
      args = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "env", "HOME=" + open_dir.path(), vlc} +
             args;
      program = "setpriv";
    }
    // The printed output is dropped; whether VLC worked is judged by the file it leaves.
    output_of(program, args);
    const std::vector<int32_t> source = s32_samples(tracks[size_t(i)].audio);
    std::vector<int32_t> vlc_samples = s32_samples(lum::utf8_to_gbk(decoded.toStdString()));
    ASSERT_FALSE(vlc_samples.empty()) << "VLC wrote nothing";
    const std::vector<int32_t>& reordered = source;
    // VLC plays the pairing frame of an odd track too.
    ASSERT_GE(vlc_samples.size(), reordered.size());
    // One frame too many is allowed, which is w.channels samples.
    EXPECT_LE(vlc_samples.size(), reordered.size() + size_t(w.channels));
    vlc_samples.resize(reordered.size());
    EXPECT_TRUE(vlc_samples == reordered) << "VLC's samples equal the source's";
  }
}

TEST_F(LpcmZone, OneTrackAloneAndBothRateFamiliesOfMlpAndLpcmInOneDisc) {
  // One track: one title, in both managers.
  const QString single = zone("single");
  const AudioZoneResult one = write_audio_zone({{make_wav(kSources[1], 1), "第1首"}}, single, kNever);
  ASSERT_TRUE(one.ok) << one.error;
  const test::Atsi atsi_one = test::read_atsi(file(single, "ATS_01_0.IFO"));
  ASSERT_EQ(atsi_one.titles.size(), 1u);
  // The title set and both managers list the track separately, and all three must agree on the
  // count.
  EXPECT_EQ(atsi_one.titles[0].tracks, 1);
  EXPECT_EQ(test::read_amg(file(single, "AUDIO_TS.IFO")).titles.size(), 1u);
  EXPECT_EQ(test::read_samg(file(single, "AUDIO_PP.IFO")).tracks.size(), 1u);

  // 44.1 kHz MLP, 48 kHz WAV, 48 kHz MLP, 44.1 kHz WAV: every change of
  // family or coding starts a title with its own clock and stream.
  const std::string mlp441 = tmp.path() + "a.mlp", mlp48 = tmp.path() + "b.mlp";
  // FFmpeg counts its MLP encoder as experimental and runs it only with -strict -2.
  for (const auto& [path, rate] : {std::pair{mlp441, 44100}, std::pair{mlp48, 48000}})
    ASSERT_TRUE(lum::media::run_ffmpeg({"-f", "lavfi", "-i", "sine=duration=0.3", "-ar", QString::number(rate),
                                        "-ac", "2", "-c:a", "mlp", "-strict", "-2", "-f", "mlp", q(path)}));
  const Wav wav48{"stereo", 2, 48000, 16, 0.3, 0x0F, 0x0F, 1};
  const std::vector<AudioZoneTrack> tracks{{mlp441, "第1首"}, {make_wav(wav48, 2), "第2首"}, {mlp48, "第3首"},
                                           {make_wav(kSources[0], 4), "第4首"}};
  const QString mixed = zone("mixed");
  const AudioZoneResult r = write_audio_zone(tracks, mixed, kNever);
  ASSERT_TRUE(r.ok) << r.error;
  const test::Atsi atsi = test::read_atsi(file(mixed, "ATS_01_0.IFO"));
  ASSERT_EQ(atsi.formats.size(), 4u);
  ASSERT_EQ(atsi.titles.size(), 4u);
  const std::string aob = file(mixed, "ATS_01_1.AOB");
  // Expected by title, in track order: MLP and LPCM alternate, so no two neighbours can share a
  // title.
  const int prefixes[] = {0x100, 0, 0x100, 0};
  const int substreams[] = {0xA1, 0xA0, 0xA1, 0xA0};
  for (size_t t = 0; t < 4; ++t) {
    SCOPED_TRACE("title " + std::to_string(t + 1));
    const test::AtsiTrack& track = atsi.titles[t].track_list[0];
    EXPECT_EQ(atsi.formats[size_t(track.format)].prefix, prefixes[t]);
    EXPECT_EQ(track.first_pts, uint32_t(kFirstPts));
    const test::AobPack first = test::read_pack(aob.substr(size_t(track.first_sector) * 2048, 2048));
    // Each title begins as a stream of its own: a system header in its first pack, the counter
    // back at 0 and the clock at kFirstPts.
    EXPECT_TRUE(first.system_header);
    EXPECT_EQ(first.substream, substreams[t]);
    EXPECT_EQ(first.counter, 0);
  }
}

// Needs neither disc nor ffmpeg: groups are packed from made-up bytes and unpacked by the test's
// reader.
TEST(LpcmLayout, EveryChannelCountAtBothDepthsComesBackFromItsChunks) {
  for (int bits : {16, 24})
    for (int channels = 1; channels <= 6; ++channels) {
      SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(channels) + " channels");
      const LpcmFormat f{48000, bits, channels, 0};
      // Every byte of every sample different, so that a byte out of place shows.
      const int bytes = bits / 8, frames = 6;
      std::string wav(size_t(frames * channels * bytes), '\0');
      // 37 is odd, so the values repeat only after 256 bytes; the largest buffer, 6 frames of 6
      // channels at 3 bytes, has 108.
      for (size_t i = 0; i < wav.size(); ++i) wav[i] = char(i * 37 + 11);
      std::string aob;
      // append_lpcm_group takes two frames at a time, so six frames make three groups, added one
      // after the other to aob.
      for (int frame = 0; frame < frames; frame += 2)
        append_lpcm_group(f, wav.data() + frame * channels * bytes, aob);
      ASSERT_EQ(aob.size(), wav.size());
      std::vector<int32_t> expected;
      for (size_t at = 0; at < wav.size(); at += size_t(bytes)) {
        uint32_t v = 0;
        // Builds the little-endian sample at the top of 32 bits: the shifts are 16 and 24 for
        // 16-bit samples, and 8, 16 and 24 for 24-bit ones.
        for (int b = 0; b < bytes; ++b) v |= uint32_t(uint8_t(wav[at + size_t(b)])) << (8 * (4 - bytes + b));
        expected.push_back(int32_t(v));
      }
      EXPECT_EQ(test::lpcm_samples(aob, bits, channels), expected);
    }
}

TEST_F(LpcmZone, WhatTheDiscCannotCarryIsRefusedWithTheReason) {
  // The mask is the WAV speaker mask, one bit per channel position. A reason is only a part of the
  // message expected, so the rest of the wording may change.
  struct Case {
    int rate, bits, channels;
    uint64_t mask;
    const char* reason;  // empty: carried, with this assignment
    int assignment;
  };
  const Case cases[] = {
      {48000, 24, 6, 0x60F, "", 12},          // 5.1(side)
      {44100, 16, 1, 0, "", 0},               // mono
      {96000, 16, 6, 0x3F, "", 12},           // 9.2 Mbit/s
      {192000, 24, 2, 0x3, "", 1},            // 176.4/192 kHz only in stereo
      {48000, 24, 3, 0xB, "", 4},             // L R LFE
      {96000, 24, 6, 0x3F, "9600 kbps", 0},   // 13.8 Mbit/s
      {192000, 16, 6, 0x3F, "176.4", 0},
      {22050, 16, 2, 0x3, "44.1", 0},
      {48000, 32, 2, 0x3, "16或24位", 0},
      {48000, 16, 8, 0x63F, "1到6个声道", 0},
      {48000, 16, 4, 0x207, "声道排列", 0},  // L R C and one surround: no assignment has it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz " + std::to_string(c.bits) + " bits " + std::to_string(c.channels));
    LpcmFormat f;
    std::string why;
    // The format f is looked at only when this returns true; otherwise the reason in why is.
    const bool carried = lpcm_format_for(c.rate, c.bits, c.channels, c.mask, f, why);
    EXPECT_EQ(carried, std::string(c.reason).empty()) << why;
    if (carried) EXPECT_EQ(f.channel_assignment, c.assignment);
    else EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  // Through the zone: the track is named and nothing is converted.
  const std::string wav = tmp.path() + "too much.wav";
  ASSERT_TRUE(lum::media::run_ffmpeg({"-f", "lavfi", "-i", "sine=duration=0.1:sample_rate=96000", "-af",
                                      "aformat=channel_layouts=5.1", "-c:a", "pcm_s24le", q(wav)}));
  // The first track could be carried, yet one refused track makes the whole zone fail.
  const AudioZoneResult r = write_audio_zone({{make_wav(kSources[0], 1), "第1首"}, {wav, "第2首"}}, zone("refused"), kNever);
  EXPECT_FALSE(r.ok);
  // rfind with position 0 tests for a prefix: the error must begin with the name of the refused
  // track, followed by the reason.
  EXPECT_EQ(r.error.rfind("第2首：LPCM码率", 0), 0u) << r.error;
}

}  // namespace
}  // namespace lumauth
