// A DVD-Audio zone played back as the image check plays it: every track
// read from its sectors and decoded, against its source or on its own; a
// changed sample or a shifted sector range fails naming the track.
#include "model/dvd_audio_check.h"

#include <gtest/gtest.h>

#include <QDir>

#include "core/file_ops.h"
#include "dvd_audio_reader.h"
#include "model/audio_zone.h"
#include "support/media_fixtures.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

using lum::media::q;
// The stop flag handed to the zone writer and to each check; it stays false, so no call here is
// stopped early.
const std::atomic<bool> kNever{false};

// The text shown when an expectation fails: the check's error on the first line, even when empty,
// then one line per played step.
std::string report(const DvdVideoCheck& c) {
  std::string out = c.error.toStdString() + "\n";
  for (const PlayedStep& s : c.steps) out += step_line(s).toStdString() + "\n";
  return out;
}

// One disc serves the whole test, so the order matters: it is checked as written, then with a
// changed AOB, then with the AOB restored and only the IFO altered.
TEST(DvdAudioCheck, EveryTrackDecodesToItsSourceAndAChangedOrShiftedOneFailsByName) {
  lum::testing::TempFolder tmp;
  // 5.1 24-bit and 3.0 16-bit LPCM, stereo MLP: one title each.
  std::vector<CheckedTrackSource> sources;
  const std::pair<const char*, const char*> wavs[] = {{"5.1", "pcm_s24le"}, {"3.0", "pcm_s16le"}};
  for (const auto& [layout, codec] : wavs) {
    const std::string path = tmp.path() + layout + ".wav";
    ASSERT_TRUE(lum::media::run_ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=0.7:a=0.5", "-af",
                                        QString("aformat=channel_layouts=%1").arg(layout), "-ar", "48000", "-c:a",
                                        codec, q(path)}));
    // The layout doubles as the track's name, which is why the failure below is expected to name
    // 《3.0》.
    sources.push_back({path, layout});
  }
  const std::string mlp = tmp.path() + "stereo.mlp";
  ASSERT_TRUE(lum::media::run_ffmpeg({"-f", "lavfi", "-i", "sine=duration=0.5", "-ar", "48000", "-ac", "2", "-c:a", "mlp", "-strict",
                                      "-2", "-f", "mlp", q(mlp)}));
  sources.push_back({mlp, "stereo"});
  const std::string disc = tmp.path() + "disc/";
  QDir().mkpath(q(disc + "AUDIO_TS"));
  std::vector<AudioZoneTrack> tracks;
  // Same order as the sources, so title i + 1 on the disc is compared with sources[i].
  for (const CheckedTrackSource& s : sources) tracks.push_back({s.audio, s.name});
  const AudioZoneResult zone = write_audio_zone(tracks, q(disc + "AUDIO_TS"), kNever);
  ASSERT_TRUE(zone.ok) << zone.error;

  const DvdVideoCheck good = check_dvd_audio(q(disc), sources, kNever);
  EXPECT_TRUE(good.ok) << report(good);
  ASSERT_EQ(good.steps.size(), 3u) << report(good);
  const char* formats[] = {"LPCM 6声道 48kHz 24位", "LPCM 3声道 48kHz 16位", "MLP 2声道 48kHz 16位"};
  // The tones last 0.7 and 0.5 seconds, so the time starts with 0:00. and its decimals are left
  // open.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(good.steps[i].outcome.startsWith(QString(formats[i]) + "，0:00.")) << report(good);
  EXPECT_TRUE(good.steps[0].outcome.endsWith("与原音频一致")) << report(good);
  // With no sources there is nothing to compare with, so each track only has to decode.
  const DvdVideoCheck alone = check_dvd_audio(q(disc), {}, kNever);
  EXPECT_TRUE(alone.ok) << report(alone);

  // One sample of track 2 changed, in the middle of its sectors.
  const std::string aob_path = disc + "AUDIO_TS/ATS_01_1.AOB";
  const std::string aob = lum::fs::read_file(aob_path, 1u << 30).value_or("");
  const test::Atsi atsi = test::read_atsi(lum::fs::read_file(disc + "AUDIO_TS/ATS_01_0.IFO", 1u << 20).value_or(""));
  // An unreadable IFO reads as zeros and gives no titles; this stops the test before titles[1] is
  // indexed.
  ASSERT_EQ(atsi.titles.size(), 3u);
  const test::AtsiTrack second = atsi.titles[1].track_list[0];
  std::string changed = aob;
  // The halving comes before the multiplication, so the offset counts from a sector's start:
  // sectors 100 to 121 give 110 * 2048 + 1000 = 226280. The XOR flips a single bit there.
  changed[size_t(second.first_sector + second.last_sector) / 2 * 2048 + 1000] ^= 0x40;
  ASSERT_TRUE(lum::fs::write_file(aob_path, changed));
  const DvdVideoCheck bad = check_dvd_audio(q(disc), sources, kNever);
  EXPECT_FALSE(bad.ok);
  ASSERT_EQ(bad.failures().size(), 1u) << report(bad);
  EXPECT_TRUE(bad.failures()[0].startsWith("DVD-Audio 第2首《3.0》 → LPCM 3声道 48kHz 16位：第")) << report(bad);
  EXPECT_TRUE(bad.failures()[0].contains("与原WAV不同")) << report(bad);

  // Track 3's sector range shifted by one: its first pack is not its start.
  ASSERT_TRUE(lum::fs::write_file(aob_path, aob));
  std::string ifo = lum::fs::read_file(disc + "AUDIO_TS/ATS_01_0.IFO", 1u << 20).value_or("");
  // Title 3 is entry 2 of the 8-byte pointers after the 8-byte header; its table offset, at byte
  // 2048 + 28, counts from the start of the tables.
  const size_t tables = 2048, table = tables + test::rd32(ifo, tables + 8 + 8 * 2 + 4);
  const size_t record = table + test::rd16(ifo, table + 12);
  // The first and the last sector both move back by one, so the range keeps its length and only
  // its position is wrong.
  for (size_t field : {record + 4, record + 8}) {
    const uint32_t sector = test::rd32(ifo, field) - 1;
    // The IFO stores numbers high byte first, so b = 0 takes the top 8 bits.
    for (int b = 0; b < 4; ++b) ifo[field + size_t(b)] = char(sector >> (24 - 8 * b));
  }
  ASSERT_TRUE(lum::fs::write_file(disc + "AUDIO_TS/ATS_01_0.IFO", ifo));
  // Without sources the shift has to be noticed from the disc alone, with no samples to compare.
  for (const bool with_sources : {true, false}) {
    SCOPED_TRACE(with_sources ? "with sources" : "alone");
    const DvdVideoCheck shifted = check_dvd_audio(q(disc), with_sources ? sources : std::vector<CheckedTrackSource>{},
                                                  kNever);
    EXPECT_FALSE(shifted.ok);
    ASSERT_EQ(shifted.failures().size(), 1u) << report(shifted);
    EXPECT_TRUE(shifted.failures()[0].startsWith("DVD-Audio 第3首")) << report(shifted);
  }
}

TEST(DvdAudioCheck, WhatIsNoDvdAudioIsSaidSo) {
  lum::testing::TempFolder tmp;
  // The folder is empty, so the failure is expected in the check's own error, not in a track's
  // step.
  const DvdVideoCheck c = check_dvd_audio(q(tmp.path()), {}, kNever);
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.error, "读不出ATS_01_0.IFO");
}

}  // namespace
}  // namespace lumauth
