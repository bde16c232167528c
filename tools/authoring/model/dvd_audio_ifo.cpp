#include "dvd_audio_ifo.h"

#include "ifo_bytes.h"

namespace lumauth {

namespace {

constexpr size_t kSector = 2048;
constexpr size_t kTitlePointerBytes = 8;
constexpr size_t kTitleTableBytes = 16;
constexpr size_t kTrackBytes = 20;
constexpr size_t kSectorRecordBytes = 12;
constexpr size_t kManagerTitleBytes = 14;
// Per track with stills: which unit and how it is shown (6 bytes), then the
// one still's showing (10 bytes).
constexpr size_t kStillEntryBytes = 6;
constexpr size_t kStillShowingBytes = 10;
// Byte 0x2F of the manager: 1 on discs without stills, 0 on discs with them.
constexpr unsigned kNoStillsMark = 1;

bool has_stills(const AudioZoneLayout& layout) { return layout.still_set_sectors != 0; }

// Bytes of a title's table, its tracks and sector records, and with stills
// its still table.
size_t title_table_bytes(const AtsTitle& t, bool stills) {
  const size_t per_track = kTrackBytes + kSectorRecordBytes + (stills ? kStillEntryBytes + kStillShowingBytes : 0);
  return kTitleTableBytes + per_track * t.tracks.size();
}

// A title's still table at `at`: per track the unit it shows, played as a
// timed slide show from the track's start, and where its showing is in the
// table; then the showings, each the unit's one still from time 0.
void write_still_table(IfoBytes& b, size_t at, const AtsTitle& title) {
  const size_t n = title.tracks.size();
  for (size_t k = 0; k < n; ++k) {
    const size_t e = at + kStillEntryBytes * k;
    const size_t showing = kStillEntryBytes * n + kStillShowingBytes * k;
    b.u8(e, unsigned(title.tracks[k].still_unit));
    b.u16(e + 2, unsigned(showing));
    b.u16(e + 4, unsigned(showing + kStillShowingBytes - 1));
    const size_t s = at + showing;
    b.u8(s, 1);                    // the still's number in its unit
    b.u8(s + 3, unsigned(k + 1));  // the track it belongs to
  }
}

// Bytes of the title tables from the start of the second sector.
size_t title_tables_bytes(const AudioZoneLayout& layout) {
  size_t n = 8 + kTitlePointerBytes * layout.titles.size();
  for (const AtsTitle& t : layout.titles) n += title_table_bytes(t, has_stills(layout));
  return n;
}

}  // namespace

std::string layout_refusal(const AudioZoneLayout& layout) {
  if (layout.formats.size() > size_t(kMostAudioFormats))
    return "一个DVD-Audio标题集最多只能有" + std::to_string(kMostAudioFormats) + "种音频格式，这里有" +
           std::to_string(layout.formats.size()) + "种";
  if (layout.titles.size() > size_t(kMostTitles))
    return "一个DVD-Audio标题集最多只能有" + std::to_string(kMostTitles) + "个标题，这里有" +
           std::to_string(layout.titles.size()) + "个";
  size_t tracks = 0;
  for (size_t i = 0; i < layout.titles.size(); ++i) {
    const size_t n = layout.titles[i].tracks.size();
    if (n > size_t(kMostTitleTracks))
      return "一个DVD-Audio标题最多只能有" + std::to_string(kMostTitleTracks) + "首曲目，第" + std::to_string(i + 1) +
             "个标题有" + std::to_string(n) + "首";
    tracks += n;
  }
  if (tracks > size_t(kMostDiscTracks))
    return "一张DVD-Audio最多只能有" + std::to_string(kMostDiscTracks) + "首曲目（AUDIO_PP.IFO只放得下这么多），这里有" +
           std::to_string(tracks) + "首";
  return {};
}

uint32_t AtsTitle::pts_length() const {
  uint32_t n = 0;
  for (const AtsTrack& t : tracks) n += t.pts_length;
  return n;
}

uint32_t title_set_ifo_sectors(const AudioZoneLayout& layout) {
  return static_cast<uint32_t>(1 + (title_tables_bytes(layout) + kSector - 1) / kSector);
}

std::string title_set_ifo(const AudioZoneLayout& layout) {
  const uint32_t sectors = title_set_ifo_sectors(layout);
  IfoBytes b(sectors * kSector);
  b.text(0, "DVDAUDIO-ATS");
  b.u32(0x0C, sectors + layout.aob_sectors + sectors - 1);  // last sector of ATS_01_0.BUP
  b.u32(0x1C, sectors - 1);
  b.u16(0x20, kDvdAudioVersion);
  b.u32(0x80, 0x7FF);
  b.u32(0xC4, sectors);  // the AOBs follow the IFO
  b.u32(0xCC, 1);        // the title tables
  for (size_t i = 0; i < layout.formats.size(); ++i) {
    const AudioFormatRecord& f = layout.formats[i];
    const size_t at = 0x100 + 16 * i;
    b.u16(at, f.mlp ? 0x0100 : 0x0000);
    b.u8(at + 2, f.bits_code);
    b.u8(at + 3, f.rate_code);
    b.u8(at + 4, f.channel_assignment);
  }

  // Title tables: a count and pointers, then per title its table, its
  // tracks and their sector records.
  const size_t base = kSector;
  b.u16(base, static_cast<unsigned>(layout.titles.size()));
  b.u32(base + 4, static_cast<uint32_t>(title_tables_bytes(layout) - 1));
  size_t table = 8 + kTitlePointerBytes * layout.titles.size();
  for (size_t i = 0; i < layout.titles.size(); ++i) {
    const AtsTitle& title = layout.titles[i];
    const size_t pointer = base + 8 + kTitlePointerBytes * i;
    b.u8(pointer, 0x80 + static_cast<unsigned>(i + 1));
    b.u8(pointer + 1, 0x01);
    b.u8(pointer + 2, 0x01);
    b.u32(pointer + 4, static_cast<uint32_t>(table));
    const size_t t = base + table;
    const size_t sector_table = kTitleTableBytes + kTrackBytes * title.tracks.size();
    const size_t still_table = sector_table + kSectorRecordBytes * title.tracks.size();
    b.u8(t + 2, static_cast<unsigned>(title.tracks.size()));
    b.u8(t + 3, static_cast<unsigned>(title.tracks.size()));
    b.u32(t + 4, title.pts_length());
    // Where the title's tables start, from its own start: its tracks, their
    // sectors, then its stills.
    b.u16(t + 10, static_cast<unsigned>(kTitleTableBytes));
    b.u16(t + 12, static_cast<unsigned>(sector_table));
    if (has_stills(layout)) {
      b.u16(t + 14, static_cast<unsigned>(still_table));
      write_still_table(b, t + still_table, title);
    }
    for (size_t k = 0; k < title.tracks.size(); ++k) {
      const AtsTrack& track = title.tracks[k];
      const size_t r = t + kTitleTableBytes + kTrackBytes * k;
      b.u8(r + 2, static_cast<unsigned>(track.format));
      b.u8(r + 4, static_cast<unsigned>(k + 1));
      b.u32(r + 6, track.first_pts);
      b.u32(r + 10, track.pts_length);
      const size_t s = t + sector_table + kSectorRecordBytes * k;
      b.u32(s, 0x01000000);
      b.u32(s + 4, track.first_sector);
      b.u32(s + 8, track.last_sector);
    }
    table += title_table_bytes(title, has_stills(layout));
  }
  return b.take();
}

std::string audio_manager_ifo(const AudioZoneLayout& layout) {
  IfoBytes b(kAmgSectors * kSector);
  b.text(0, "DVDAUDIO-AMG");
  b.u32(0x0C, 2 * kAmgSectors - 1);  // last sector of AUDIO_TS.BUP
  b.u32(0x1C, kAmgSectors - 1);
  b.u16(0x20, kDvdAudioVersion);
  b.u16(0x26, 1), b.u16(0x28, 1), b.u8(0x2A, 1);  // one volume, volume 1, side 1
  // The stills follow AUDIO_TS.BUP, the title set follows them.
  b.u8(0x2F, has_stills(layout) ? 0 : kNoStillsMark);
  // AUDIO_SV.IFO counted from AUDIO_TS.IFO's first sector, as the open
  // authoring tool counts it (the published notes say "from the end of
  // AUDIO_TS.IFO" without naming the sector).
  if (has_stills(layout)) b.u32(0x30, 2 * kAmgSectors);
  // No video title sets of the audio zone, one audio title set. The titles
  // list no VIDEO_TS titles: that zone repeats these tracks for DVD-Video
  // players, and a DVD-Audio player would list every track twice.
  b.u8(0x3E, 0), b.u8(0x3F, 1);
  b.u32(0x80, 0x7FF);
  b.u32(0xC4, 1), b.u32(0xC8, 2);
  // The title table, and its copy for audio-only players.
  const uint32_t set_offset = 2 * kAmgSectors + layout.still_set_sectors;  // ATS_01_0.IFO from AUDIO_TS.IFO
  for (size_t base : {kSector, 2 * kSector}) {
    b.u16(base, static_cast<unsigned>(layout.titles.size()));
    b.u16(base + 2, static_cast<unsigned>(4 + kManagerTitleBytes * layout.titles.size() - 1));
    for (size_t i = 0; i < layout.titles.size(); ++i) {
      const AtsTitle& title = layout.titles[i];
      const size_t r = base + 4 + kManagerTitleBytes * i;
      b.u8(r, 0x80 | 1);
      b.u8(r + 1, static_cast<unsigned>(title.tracks.size()));
      b.u32(r + 4, title.pts_length());
      b.u8(r + 8, 1);
      b.u8(r + 9, static_cast<unsigned>(i + 1));
      b.u32(r + 10, set_offset);
    }
  }
  return b.take();
}

std::string simple_audio_manager_ifo(const AudioZoneLayout& layout, uint32_t aob_sector) {
  constexpr size_t kTrackRecordBytes = 52;
  IfoBytes b(kSamgBlockBytes);
  b.text(0, "DVDAUDIOSAPP");
  b.u16(0x0E, kDvdAudioVersion);
  size_t n = 0;
  for (size_t i = 0; i < layout.titles.size(); ++i) {
    const AtsTitle& title = layout.titles[i];
    for (size_t k = 0; k < title.tracks.size() && n < size_t(kMostSamgTracks); ++k, ++n) {
      const AtsTrack& track = title.tracks[k];
      const AudioFormatRecord& f = layout.formats[size_t(track.format)];
      const size_t r = 16 + kTrackRecordBytes * n;
      b.u8(r + 2, static_cast<unsigned>(i + 1));
      b.u8(r + 3, static_cast<unsigned>(k + 1));
      b.u32(r + 4, track.first_pts);
      b.u32(r + 8, track.pts_length);
      b.u8(r + 16, k == 0 ? 0xC8 : 0x48);  // a title's first track, or one playing on from the last
      b.u8(r + 17, f.bits_code), b.u8(r + 18, f.rate_code), b.u8(r + 19, f.channel_assignment);
      b.u32(r + 40, aob_sector + track.first_sector);
      b.u32(r + 44, aob_sector + track.first_sector);
      b.u32(r + 48, aob_sector + track.last_sector);
    }
  }
  b.u16(0x0C, static_cast<unsigned>(n));
  const std::string block = b.take();
  std::string file;
  for (int copy = 0; copy < kSamgBytes / kSamgBlockBytes; ++copy) file += block;
  return file;
}

}  // namespace lumauth
