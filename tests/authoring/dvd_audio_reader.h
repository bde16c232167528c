#pragma once
// Our own reader of a DVD-Audio zone for the tests, written from the
// format's published layout (the unofficial specification's pages, and
// what the open DVD-Audio reader library and authoring tool read and
// write) rather than from the writer's offset tables, so that a wrong
// offset in the writer fails here: the audio manager's titles, the title
// set's formats, downmix tables, tracks, sectors and stills, the still
// set, and the packs of the AOBs. Every field the writer sets is read back
// here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumauth::test {

inline uint32_t rd8(const std::string& b, size_t at) { return at < b.size() ? uint8_t(b[at]) : 0; }
inline uint32_t rd16(const std::string& b, size_t at) { return rd8(b, at) << 8 | rd8(b, at + 1); }
inline uint32_t rd32(const std::string& b, size_t at) { return rd16(b, at) << 16 | rd16(b, at + 2); }

struct AmgTitle {
  int flags = 0, tracks = 0;
  uint32_t pts_length = 0;
  int title_set = 0, title = 0;
  uint32_t set_sector = 0;
};
struct Amg {
  std::string id;
  uint32_t last_amg_sector = 0, last_info_sector = 0, sv_pointer = 0;
  int no_stills_mark = 0;  // byte 0x2F
  int version = 0, volumes = 0, volume = 0, side = 0, video_sets = 0, audio_sets = 0;
  uint32_t mat_end = 0, table1 = 0, table2 = 0;
  std::vector<AmgTitle> titles;       // from sector 1
  std::vector<AmgTitle> titles_copy;  // from sector 2
  int table_end = 0;
};

inline std::vector<AmgTitle> amg_titles(const std::string& b, size_t base, int* end = nullptr) {
  std::vector<AmgTitle> titles;
  const int n = int(rd16(b, base));
  if (end) *end = int(rd16(b, base + 2));
  for (int i = 0; i < n; ++i) {
    const size_t r = base + 4 + 14 * size_t(i);
    titles.push_back({int(rd8(b, r)), int(rd8(b, r + 1)), rd32(b, r + 4), int(rd8(b, r + 8)), int(rd8(b, r + 9)),
                      rd32(b, r + 10)});
  }
  return titles;
}

inline Amg read_amg(const std::string& b) {
  Amg a;
  a.id = b.substr(0, 12);
  a.last_amg_sector = rd32(b, 0x0C);
  a.last_info_sector = rd32(b, 0x1C);
  a.version = int(rd16(b, 0x20));
  a.volumes = int(rd16(b, 0x26)), a.volume = int(rd16(b, 0x28)), a.side = int(rd8(b, 0x2A));
  a.no_stills_mark = int(rd8(b, 0x2F));
  a.sv_pointer = rd32(b, 0x30);
  a.video_sets = int(rd8(b, 0x3E)), a.audio_sets = int(rd8(b, 0x3F));
  a.mat_end = rd32(b, 0x80);
  a.table1 = rd32(b, 0xC4), a.table2 = rd32(b, 0xC8);
  a.titles = amg_titles(b, size_t(a.table1) * 2048, &a.table_end);
  a.titles_copy = amg_titles(b, size_t(a.table2) * 2048);
  return a;
}

struct AtsiFormat {
  int prefix = 0, bits = 0, rate = 0, channels = 0;
};
struct AtsiTrack {
  // The record's first byte: 0xC0 on a title's first track, the format's
  // index times 8; its second, the downmix table (0x10: none).
  int title_start = 0, format = 0, downmix = 0, number = 0;
  uint32_t first_pts = 0, pts_length = 0;
  uint32_t sector_mark = 0, first_sector = 0, last_sector = 0;
  // From the title's still table, when it has one: the unit shown, how
  // (slide show mode), the first and last byte of the track's showings.
  int still_unit = 0, still_mode = 0, showings_first = 0, showings_last = 0;
  // The first showing: the still's number in its unit, the track, its time.
  int still_number = 0, still_track = 0;
  uint32_t still_time = 0;
};
struct AtsiTitle {
  int pointer_flags = 0;
  int tracks = 0, indexes = 0;
  uint32_t pts_length = 0;
  int track_table = 0, sector_table = 0, still_table = 0;  // from the title's table
  std::vector<AtsiTrack> track_list;
};
struct Atsi {
  std::string id;
  uint32_t last_set_sector = 0, last_info_sector = 0, mat_end = 0, aob_start = 0, tables_sector = 0;
  int version = 0;
  std::vector<AtsiFormat> formats;  // the records that are not all zero
  // The 16 downmix tables of 18 bytes from 0x180, each 12 coefficients
  // from its third byte (L→L, L→R, R→L, R→R, C→L, C→R, Ls→L, Ls→R, Rs→L,
  // Rs→R, LFE→L, LFE→R); the bytes around them.
  std::vector<std::vector<int>> downmix;
  std::vector<int> downmix_rest;
  uint32_t tables_end = 0;
  std::vector<AtsiTitle> titles;
};

inline Atsi read_atsi(const std::string& b) {
  Atsi a;
  a.id = b.substr(0, 12);
  a.last_set_sector = rd32(b, 0x0C);
  a.last_info_sector = rd32(b, 0x1C);
  a.version = int(rd16(b, 0x20));
  a.mat_end = rd32(b, 0x80);
  a.aob_start = rd32(b, 0xC4);
  a.tables_sector = rd32(b, 0xCC);
  for (size_t at = 0x100; at < 0x180; at += 16) {
    const AtsiFormat f{int(rd16(b, at)), int(rd8(b, at + 2)), int(rd8(b, at + 3)), int(rd8(b, at + 4))};
    if (f.prefix || f.bits || f.rate || f.channels) a.formats.push_back(f);
  }
  for (size_t t = 0; t < 16; ++t) {
    std::vector<int> c;
    for (size_t k = 0; k < 18; ++k) (k >= 2 && k < 14 ? c : a.downmix_rest).push_back(int(rd8(b, 0x180 + 18 * t + k)));
    a.downmix.push_back(c);
  }
  const size_t base = size_t(a.tables_sector) * 2048;
  const int n = int(rd16(b, base));
  a.tables_end = rd32(b, base + 4);
  for (int i = 0; i < n; ++i) {
    const size_t p = base + 8 + 8 * size_t(i);
    AtsiTitle t;
    t.pointer_flags = int(rd8(b, p)) << 16 | int(rd8(b, p + 1)) << 8 | int(rd8(b, p + 2));
    const size_t table = base + rd32(b, p + 4);
    t.tracks = int(rd8(b, table + 2)), t.indexes = int(rd8(b, table + 3));
    t.pts_length = rd32(b, table + 4);
    t.track_table = int(rd16(b, table + 10));
    t.sector_table = int(rd16(b, table + 12));
    t.still_table = int(rd16(b, table + 14));
    const size_t sectors = table + size_t(t.sector_table), stills = table + size_t(t.still_table);
    for (int k = 0; k < t.tracks; ++k) {
      const size_t r = table + size_t(t.track_table) + 20 * size_t(k), s = sectors + 12 * size_t(k);
      AtsiTrack track{int(rd8(b, r) & 0xC0), int(rd8(b, r) >> 3 & 7), int(rd8(b, r + 1)), int(rd8(b, r + 4)),
                      rd32(b, r + 6), rd32(b, r + 10), rd32(b, s), rd32(b, s + 4), rd32(b, s + 8)};
      if (t.still_table) {
        const size_t e = stills + 6 * size_t(k);
        track.still_unit = int(rd8(b, e)), track.still_mode = int(rd8(b, e + 1));
        track.showings_first = int(rd16(b, e + 2)), track.showings_last = int(rd16(b, e + 4));
        const size_t w = stills + size_t(track.showings_first);
        track.still_number = int(rd8(b, w)), track.still_track = int(rd8(b, w + 3));
        track.still_time = rd32(b, w + 4);
      }
      t.track_list.push_back(track);
    }
    a.titles.push_back(t);
  }
  return a;
}

// AUDIO_SV.IFO: the still pictures in units, each still a run of sectors
// of AUDIO_SV.VOB.
struct AsvsUnit {
  int stills = 0, attributes_number = 0, first_still = 0;
  uint32_t start_sector = 0;   // from AUDIO_SV.VOB's first
  std::vector<int> offsets;    // each still's sector from the unit's start
};
struct Asvs {
  std::string id;
  int version = 0, attributes = 0;
  uint32_t vob_start = 0, vob_last_sector = 0;
  std::vector<uint32_t> palette;  // 16 entries
  std::vector<AsvsUnit> units;
};

inline Asvs read_asvs(const std::string& b) {
  Asvs a;
  a.id = b.substr(0, 12);
  a.version = int(rd16(b, 0x0E));
  a.vob_start = rd32(b, 0x10);
  a.vob_last_sector = rd32(b, 0x14);
  a.attributes = int(rd16(b, 0x18));
  for (size_t i = 0; i < 16; ++i) a.palette.push_back(rd32(b, 0x20 + 4 * i));
  const int n = int(rd16(b, 0x0C));
  size_t pointer = 0x378;
  for (int u = 0; u < n; ++u) {
    const size_t r = 0x60 + 8 * size_t(u);
    AsvsUnit unit{int(rd8(b, r)), int(rd8(b, r + 1)), int(rd16(b, r + 2)), rd32(b, r + 4), {}};
    for (int k = 0; k < unit.stills; ++k, pointer += 2) unit.offsets.push_back(int(rd16(b, pointer) & 0x3FFF));
    a.units.push_back(unit);
  }
  return a;
}

// AUDIO_PP.IFO: the simple manager's tracks, with absolute sectors.
struct SamgTrack {
  int title = 0, track = 0;
  uint32_t first_pts = 0, pts_length = 0;
  int flags = 0, bits = 0, rate = 0, channels = 0;
  uint32_t first_sector = 0, first_sector_again = 0, last_sector = 0;
};
struct Samg {
  std::string id;
  int version = 0;
  std::vector<SamgTrack> tracks;
};

inline Samg read_samg(const std::string& b) {
  Samg s;
  s.id = b.substr(0, 12);
  s.version = int(rd16(b, 14));
  const int n = int(rd16(b, 12));
  for (int i = 0; i < n; ++i) {
    const size_t r = 16 + 52 * size_t(i);
    s.tracks.push_back({int(rd8(b, r + 2)), int(rd8(b, r + 3)), rd32(b, r + 4), rd32(b, r + 8), int(rd8(b, r + 16)),
                        int(rd8(b, r + 17)), int(rd8(b, r + 18)), int(rd8(b, r + 19)), rd32(b, r + 40),
                        rd32(b, r + 44), rd32(b, r + 48)});
  }
  return s;
}

// One 2048-byte pack of an AOB.
struct AobPack {
  bool pack_start = false, system_header = false;
  uint64_t scr = 0;  // 27 MHz
  int stream = 0, substream = 0, private_length = 0, private_byte6 = 0, counter = 0;
  std::optional<uint64_t> pts, dts;
  int unit_pointer = 0;
  std::string payload;
  size_t payload_at = 0;  // in the pack
  int padding = -1;       // bytes of the padding packet, -1 when none
};

inline uint64_t rd_stamp(const std::string& b, size_t at) {
  return uint64_t(rd8(b, at) >> 1 & 7) << 30 | uint64_t(rd16(b, at + 1) >> 1) << 15 | rd16(b, at + 3) >> 1;
}

inline AobPack read_pack(const std::string& b) {
  AobPack p;
  p.pack_start = rd32(b, 0) == 0x1BA;
  const uint64_t base = uint64_t(rd8(b, 4) >> 3 & 7) << 30 | uint64_t(rd8(b, 4) & 3) << 28 | rd8(b, 5) << 20 |
                        (rd8(b, 6) >> 3) << 15 | (rd8(b, 6) & 3) << 13 | rd8(b, 7) << 5 | rd8(b, 8) >> 3;
  p.scr = base * 300 + ((rd8(b, 8) & 3) << 7 | rd8(b, 9) >> 1);
  size_t at = 14 + (rd8(b, 13) & 7);
  if (rd32(b, at) == 0x1BB) {
    p.system_header = true;
    at += 6 + rd16(b, at + 4);
  }
  p.stream = int(rd8(b, at + 3));
  const size_t pes_end = at + 6 + rd16(b, at + 4);
  const int flags = int(rd8(b, at + 7));
  const size_t data = at + 9 + rd8(b, at + 8);
  if (flags & 0x80) p.pts = rd_stamp(b, at + 9);
  if (flags & 0x40) p.dts = rd_stamp(b, at + 14);
  p.substream = int(rd8(b, data));
  p.counter = int(rd8(b, data + 1));
  p.private_length = int(rd8(b, data + 3));
  p.unit_pointer = int(rd16(b, data + 4));
  p.private_byte6 = int(rd8(b, data + 6));
  p.payload_at = data + 4 + size_t(p.private_length);
  if (pes_end <= b.size() && p.payload_at <= pes_end) p.payload = b.substr(p.payload_at, pes_end - p.payload_at);
  if (pes_end + 6 <= b.size() && rd32(b, pes_end) == 0x1BE) p.padding = int(rd16(b, pes_end + 4)) + 6;
  return p;
}

// LPCM as a pack carries it back to interleaved samples in WAV order,
// widened to 32 bits as FFmpeg's s32 output holds them. Samples come two
// frames at a time in blocks of channels; a block holds the high 16 bits
// of each of its samples (frame 1, then frame 2), then at 24 bits their
// low bytes in the same order. The blocks, as the reader library that rips
// commercial discs takes them apart (its pcm.c): 16 bits up to 5 channels,
// one block; 24 bits up to 5, channels 3 on, then 1 and 2; 6 channels at
// either depth, channels 3 and 4, then 1, 2, 5 and 6.
inline std::vector<std::vector<int>> lpcm_blocks(int bits, int channels) {
  if (channels == 6) return {{2, 3}, {0, 1, 4, 5}};
  std::vector<int> all, rear, front;
  for (int c = 0; c < channels; ++c) all.push_back(c), (c < 2 ? front : rear).push_back(c);
  if (bits == 16) return {all};
  return {rear, front};
}

inline std::vector<int32_t> lpcm_samples(const std::string& b, int bits, int channels) {
  const int bytes = bits / 8, group_bytes = 2 * channels * bytes;
  const auto blocks = lpcm_blocks(bits, channels);
  std::vector<int32_t> out;
  for (size_t at = 0; at + size_t(group_bytes) <= b.size(); at += size_t(group_bytes)) {
    std::vector<int32_t> two(size_t(2 * channels));
    size_t p = at;
    for (const std::vector<int>& block : blocks) {
      for (int f = 0; f < 2; ++f)
        for (int c : block) two[size_t(f * channels + c)] = int32_t(rd16(b, p) << 16), p += 2;
      if (bytes == 3)
        for (int f = 0; f < 2; ++f)
          for (int c : block) two[size_t(f * channels + c)] |= int32_t(rd8(b, p++) << 8);
    }
    out.insert(out.end(), two.begin(), two.end());
  }
  return out;
}

}  // namespace lumauth::test
