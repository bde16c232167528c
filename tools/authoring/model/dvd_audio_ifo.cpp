#include "dvd_audio_ifo.h"

#include "dvd_audio_ifo_layout.h"
#include "ifo_bytes.h"

namespace lumauth {

namespace {

namespace L = ifo_layout;
using L::kSector;

// The downmix a multichannel track names unless its maker gives one: L and
// R to their own side at -6.2 dB, C to both at -9.3 dB, each surround to
// its side at -12.4 dB, LFE to both at -15.5 dB. These are the coefficients
// the published notes show and the open authoring tool writes by default;
// a stereo-only player mixing down by a table of zeros may play silence.
constexpr uint8_t kDefaultDownmix[12] = {0x1E, 0xFF, 0xFF, 0x1E, 0x2D, 0x2D, 0x3C, 0xFF, 0xFF, 0x3C, 0x4B, 0x4B};
constexpr unsigned kDefaultDownmixTable = 0;

// Byte 0x2F of the manager: 1 on discs without stills, 0 on discs with them,
// as the published layout gives it (the open authoring tool writes 0 on both).
constexpr unsigned kNoStillsMark = 1;
constexpr uint32_t kSectorMark = 0x01000000;

bool has_stills(const AudioZoneLayout& layout) { return layout.still_set_sectors != 0; }

// Bytes of a title's table, its tracks and sector records, and with stills
// its still table.
size_t title_table_bytes(const AtsTitle& t, bool stills) {
  namespace a = L::atsi;
  const size_t per_track =
      a::track::kBytes + a::sectors::kBytes + (stills ? a::still_entry::kBytes + a::showing::kBytes : 0);
  return a::title::kBytes + per_track * t.tracks.size();
}

// Bytes of the title tables from the start of the second sector.
size_t title_tables_bytes(const AudioZoneLayout& layout) {
  size_t n = L::atsi::tables::kPointers + L::atsi::pointer::kBytes * layout.titles.size();
  for (const AtsTitle& t : layout.titles) n += title_table_bytes(t, has_stills(layout));
  return n;
}

// How a title's audio is coded, in its pointer: multichannel MLP 0x0101,
// mono or stereo MLP 0x0001, LPCM 0x0100 (as the open authoring tool marks
// them; a player may choose its decoder by it).
unsigned title_coding(const AudioFormatRecord& f) {
  if (!f.mlp) return 0x0100;
  return has_second_group(f.channel_assignment) ? 0x0101 : 0x0001;
}

void write_title_set_head(IfoBytes& b, const AudioZoneLayout& layout, uint32_t sectors) {
  namespace a = L::atsi;
  b.text(a::kId, "DVDAUDIO-ATS");
  b.u32(a::kLastSector, sectors + layout.aob_sectors + sectors - 1);  // of ATS_01_0.BUP
  b.u32(a::kLastInfoSector, sectors - 1);
  b.u16(a::kVersion, kDvdAudioVersion);
  b.u32(a::kMatEnd, 0x7FF);
  b.u32(a::kAobSector, sectors);  // the AOBs follow the IFO
  b.u32(a::kTablesSector, 1);
}

void write_formats(IfoBytes& b, const AudioZoneLayout& layout) {
  namespace f = L::atsi::format;
  for (size_t i = 0; i < layout.formats.size(); ++i) {
    const AudioFormatRecord& r = layout.formats[i];
    const size_t at = L::atsi::kFormats + f::kBytes * i;
    b.u16(at + f::kPrefix, r.mlp ? 0x0100 : 0x0000);
    b.u8(at + f::kBits, r.bits_code);
    b.u8(at + f::kRates, r.rate_code);
    b.u8(at + f::kAssignment, r.channel_assignment);
  }
}

// All sixteen tables hold the default, as the open authoring tool fills
// them, so that whichever a player takes mixes down the same.
void write_downmix_tables(IfoBytes& b) {
  namespace d = L::atsi::downmix;
  for (int t = 0; t < d::kTables; ++t) {
    const size_t at = L::atsi::kDownmix + d::kBytes * size_t(t) + d::kCoefficients;
    for (size_t k = 0; k < sizeof kDefaultDownmix; ++k) b.u8(at + k, kDefaultDownmix[k]);
  }
}

// A title's still table at `at`: per track the unit it shows, played as a
// timed slide show from the track's start, and where its showing is in the
// table; then the showings, each the unit's one still from time 0.
void write_still_table(IfoBytes& b, size_t at, const AtsTitle& title) {
  namespace e = L::atsi::still_entry;
  namespace w = L::atsi::showing;
  const size_t n = title.tracks.size();
  for (size_t k = 0; k < n; ++k) {
    const size_t entry = at + e::kBytes * k;
    const size_t showing = e::kBytes * n + w::kBytes * k;
    b.u8(entry + e::kUnit, unsigned(title.tracks[k].still_unit));
    b.u16(entry + e::kFirstShowing, unsigned(showing));
    b.u16(entry + e::kLastShowing, unsigned(showing + w::kBytes - 1));
    b.u8(at + showing + w::kStill, 1);
    b.u8(at + showing + w::kTrack, unsigned(k + 1));
  }
}

// Track `k` of a title whose track records start at `records` and sector
// records at `sectors`. The first byte marks a title's first track and
// names the track's format; the second names the downmix table, which only
// a track with more channels than a stereo player has needs.
void write_track(IfoBytes& b, const AudioZoneLayout& layout, const AtsTrack& track, size_t k, size_t records,
                 size_t sectors) {
  namespace t = L::atsi::track;
  namespace s = L::atsi::sectors;
  const size_t r = records + t::kBytes * k;
  const bool surround = has_second_group(layout.formats[size_t(track.format)].channel_assignment);
  b.u8(r + t::kFlags, (k == 0 ? t::kTitleStart : 0) | unsigned(track.format) * t::kFormatStep);
  b.u8(r + t::kDownmix, surround ? kDefaultDownmixTable : t::kNoDownmix);
  b.u8(r + t::kNumber, unsigned(k + 1));
  b.u32(r + t::kFirstPts, track.first_pts);
  b.u32(r + t::kPtsLength, track.pts_length);
  const size_t at = sectors + s::kBytes * k;
  b.u32(at + s::kMark, kSectorMark);
  b.u32(at + s::kFirst, track.first_sector);
  b.u32(at + s::kLast, track.last_sector);
}

// Title `i`'s pointer, and its table `table` bytes after the tables' start:
// its head, its tracks, their sectors, then its stills.
void write_title(IfoBytes& b, const AudioZoneLayout& layout, size_t i, size_t table) {
  namespace a = L::atsi;
  const AtsTitle& title = layout.titles[i];
  const size_t pointer = kSector + a::tables::kPointers + a::pointer::kBytes * i;
  b.u8(pointer + a::pointer::kTitle, 0x80 + unsigned(i + 1));
  b.u16(pointer + a::pointer::kCoding, title_coding(layout.formats[size_t(title.tracks.front().format)]));
  b.u32(pointer + a::pointer::kTable, uint32_t(table));
  const size_t t = kSector + table;
  const size_t n = title.tracks.size();
  const size_t sector_table = a::title::kBytes + a::track::kBytes * n;
  const size_t still_table = sector_table + a::sectors::kBytes * n;
  b.u8(t + a::title::kTracks, unsigned(n));
  b.u8(t + a::title::kIndexes, unsigned(n));
  b.u32(t + a::title::kPtsLength, title.pts_length());
  b.u16(t + a::title::kTrackTable, unsigned(a::title::kBytes));
  b.u16(t + a::title::kSectorTable, unsigned(sector_table));
  if (has_stills(layout)) {
    b.u16(t + a::title::kStillTable, unsigned(still_table));
    write_still_table(b, t + still_table, title);
  }
  for (size_t k = 0; k < n; ++k)
    write_track(b, layout, title.tracks[k], k, t + a::title::kBytes, t + sector_table);
}

void write_manager_head(IfoBytes& b, const AudioZoneLayout& layout) {
  namespace m = L::amg;
  b.text(m::kId, "DVDAUDIO-AMG");
  b.u32(m::kLastSector, 2 * kAmgSectors - 1);  // of AUDIO_TS.BUP
  b.u32(m::kLastInfoSector, kAmgSectors - 1);
  b.u16(m::kVersion, kDvdAudioVersion);
  b.u16(m::kVolumes, 1), b.u16(m::kVolume, 1), b.u8(m::kSide, 1);
  // The stills follow AUDIO_TS.BUP, the title set follows them.
  b.u8(m::kNoStillsMark, has_stills(layout) ? 0 : kNoStillsMark);
  // AUDIO_SV.IFO counted from AUDIO_TS.IFO's first sector, as the open
  // authoring tool counts it (the published notes say "from the end of
  // AUDIO_TS.IFO" without naming the sector).
  if (has_stills(layout)) b.u32(m::kStillSetSector, 2 * kAmgSectors);
  // No video title sets of the audio zone, one audio title set. The titles
  // list no VIDEO_TS titles: that zone repeats these tracks for DVD-Video
  // players, and a DVD-Audio player would list every track twice.
  b.u8(m::kVideoTitleSets, 0), b.u8(m::kAudioTitleSets, 1);
  b.u32(m::kMatEnd, 0x7FF);
  b.u32(m::kTitlesSector, 1), b.u32(m::kTitlesCopySector, 2);
}

// The manager's title table at `base`.
void write_manager_titles(IfoBytes& b, const AudioZoneLayout& layout, size_t base) {
  namespace m = L::amg;
  const uint32_t set_offset = 2 * kAmgSectors + layout.still_set_sectors;  // ATS_01_0.IFO from AUDIO_TS.IFO
  b.u16(base + m::titles::kCount, unsigned(layout.titles.size()));
  b.u16(base + m::titles::kLastByte, unsigned(m::titles::kFirst + m::title::kBytes * layout.titles.size() - 1));
  for (size_t i = 0; i < layout.titles.size(); ++i) {
    const AtsTitle& title = layout.titles[i];
    const size_t r = base + m::titles::kFirst + m::title::kBytes * i;
    b.u8(r + m::title::kFlags, 0x80 | 1);
    b.u8(r + m::title::kTracks, unsigned(title.tracks.size()));
    b.u32(r + m::title::kPtsLength, title.pts_length());
    b.u8(r + m::title::kTitleSet, 1);
    b.u8(r + m::title::kTitle, unsigned(i + 1));
    b.u32(r + m::title::kSetSector, set_offset);
  }
}

// Track `k` of title `i` as the simple manager lists it, at `r`.
void write_simple_track(IfoBytes& b, const AudioZoneLayout& layout, size_t i, size_t k, size_t r,
                        uint32_t aob_sector) {
  namespace s = L::samg::track;
  const AtsTrack& track = layout.titles[i].tracks[k];
  const AudioFormatRecord& f = layout.formats[size_t(track.format)];
  b.u8(r + s::kTitle, unsigned(i + 1));
  b.u8(r + s::kNumber, unsigned(k + 1));
  b.u32(r + s::kFirstPts, track.first_pts);
  b.u32(r + s::kPtsLength, track.pts_length);
  b.u8(r + s::kFlags, k == 0 ? 0xC8 : 0x48);  // a title's first track, or one playing on from the last
  b.u8(r + s::kBits, f.bits_code), b.u8(r + s::kRates, f.rate_code), b.u8(r + s::kAssignment, f.channel_assignment);
  b.u32(r + s::kFirstSector, aob_sector + track.first_sector);
  b.u32(r + s::kFirstSectorAgain, aob_sector + track.first_sector);
  b.u32(r + s::kLastSector, aob_sector + track.last_sector);
}

}  // namespace

bool has_second_group(uint8_t channel_assignment) { return channel_assignment >= 2; }

int sample_rate_of_code(int code) {
  switch (code) {
    case 0: return 48000;
    case 1: return 96000;
    case 2: return 192000;
    case 8: return 44100;
    case 9: return 88200;
    case 10: return 176400;
    default: return 0;
  }
}

int assignment_channels(uint8_t channel_assignment) {
  // 0 C; 1 L R; then L R with S, Ls Rs, LFE, LFE S, LFE Ls Rs, C, C S, C Ls
  // Rs, C LFE, C LFE S, C LFE Ls Rs; L R C with the same five; L R Ls Rs
  // with LFE, C, C LFE.
  constexpr int kChannels[21] = {1, 2, 3, 4, 3, 4, 5, 3, 4, 5, 4, 5, 6, 4, 5, 4, 5, 6, 5, 5, 6};
  return channel_assignment < 21 ? kChannels[channel_assignment] : 0;
}

uint8_t both_groups_code(uint8_t channel_assignment, int group1_code) {
  return uint8_t(group1_code << 4 | (has_second_group(channel_assignment) ? group1_code : 0xF));
}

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
  namespace a = L::atsi;
  const uint32_t sectors = title_set_ifo_sectors(layout);
  IfoBytes b(sectors * kSector);
  write_title_set_head(b, layout, sectors);
  write_formats(b, layout);
  write_downmix_tables(b);
  b.u16(kSector + a::tables::kCount, unsigned(layout.titles.size()));
  b.u32(kSector + a::tables::kLastByte, uint32_t(title_tables_bytes(layout) - 1));
  size_t table = a::tables::kPointers + a::pointer::kBytes * layout.titles.size();
  for (size_t i = 0; i < layout.titles.size(); ++i) {
    write_title(b, layout, i, table);
    table += title_table_bytes(layout.titles[i], has_stills(layout));
  }
  return b.take();
}

std::string audio_manager_ifo(const AudioZoneLayout& layout) {
  IfoBytes b(kAmgSectors * kSector);
  write_manager_head(b, layout);
  // The title table, and its copy for audio-only players.
  for (size_t base : {kSector, 2 * kSector}) write_manager_titles(b, layout, base);
  return b.take();
}

std::string simple_audio_manager_ifo(const AudioZoneLayout& layout, uint32_t aob_sector) {
  namespace s = L::samg;
  IfoBytes b(kSamgBlockBytes);
  b.text(s::kId, "DVDAUDIOSAPP");
  b.u16(s::kVersion, kDvdAudioVersion);
  size_t n = 0;
  for (size_t i = 0; i < layout.titles.size(); ++i)
    for (size_t k = 0; k < layout.titles[i].tracks.size() && n < size_t(kMostSamgTracks); ++k, ++n)
      write_simple_track(b, layout, i, k, s::kFirstTrack + s::track::kBytes * n, aob_sector);
  b.u16(s::kTracks, unsigned(n));
  const std::string block = b.take();
  std::string file;
  for (int copy = 0; copy < kSamgBytes / kSamgBlockBytes; ++copy) file += block;
  return file;
}

}  // namespace lumauth
