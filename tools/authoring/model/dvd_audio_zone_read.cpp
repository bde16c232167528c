/*
 * Turns the title set's ATS_01_0.IFO into a flat track list, adds up the stills AUDIO_SV.IFO
 * lists, and reads the AOBs behind those tracks. A track's sectors count from the start of the
 * joined AOBs, the numbering AobSectors::read takes; a single sector it returns is what
 * pack_payload takes apart. Integers come through a bounds-checked byte reader, so a short file
 * gives zeros, not a read past its end.
 */
#include "dvd_audio_zone_read.h"

#include "dvd_audio_ifo_layout.h"

namespace lumauth {

namespace {

namespace L = ifo_layout;
constexpr uint32_t kSector = L::kSector;

// Big-endian, with a byte past the end read as 0: the bytes 01 02 give 258, a lone 01 at the end
// 256.
uint32_t u8(std::string_view b, size_t at) { return at < b.size() ? uint8_t(b[at]) : 0; }
uint32_t u16(std::string_view b, size_t at) { return u8(b, at) << 8 | u8(b, at + 1); }
uint32_t u32(std::string_view b, size_t at) { return u16(b, at) << 16 | u16(b, at + 2); }

std::string whole(ImageFiles& files, const std::string& path) {
  const int64_t size = files.size(path);
  return size > 0 && size < (int64_t(1) << 24) ? files.read(path, 0, size_t(size)) : std::string();
}

// The tracks of title `i`, whose table is `table` bytes into the tables' sector.
bool read_title(std::string_view atsi, size_t table, int title, ZoneRead& zone) {
  namespace a = L::atsi;
  const size_t t = L::kSector + table;
  const size_t n = u8(atsi, t + a::title::kTracks);
  const size_t records = t + u16(atsi, t + a::title::kTrackTable);
  const size_t sectors = t + u16(atsi, t + a::title::kSectorTable);
  // Both tables must fit before the first track is added, so a failing title adds none; those of
  // earlier titles stay in the zone.
  if (sectors + a::sectors::kBytes * n > atsi.size() || records + a::track::kBytes * n > atsi.size()) return false;
  for (size_t k = 0; k < n; ++k) {
    const size_t r = records + a::track::kBytes * k, s = sectors + a::sectors::kBytes * k;
    const size_t format = u8(atsi, r + a::track::kFlags) / a::track::kFormatStep % 8;
    const size_t f = a::kFormats + a::format::kBytes * format;
    ZoneTrack track;
    track.title = title;
    track.number = int(u8(atsi, r + a::track::kNumber));
    track.format = {u16(atsi, f + a::format::kPrefix) != 0, uint8_t(u8(atsi, f + a::format::kBits)),
                    uint8_t(u8(atsi, f + a::format::kRates)), uint8_t(u8(atsi, f + a::format::kAssignment))};
    track.first_pts = u32(atsi, r + a::track::kFirstPts);
    track.pts_length = u32(atsi, r + a::track::kPtsLength);
    track.first_sector = u32(atsi, s + a::sectors::kFirst);
    track.last_sector = u32(atsi, s + a::sectors::kLast);
    zone.tracks.push_back(track);
  }
  return true;
}

}  // namespace

ZoneRead read_audio_zone(ImageFiles& files) {
  namespace a = L::atsi;
  ZoneRead zone;
  const std::string atsi = whole(files, "AUDIO_TS/ATS_01_0.IFO");
  // A file that whole() turned away for its size is an empty string, so it fails here too.
  if (atsi.compare(0, 12, "DVDAUDIO-ATS") != 0) return zone.error = "读不出ATS_01_0.IFO", zone;
  const size_t titles = u16(atsi, L::kSector + a::tables::kCount);
  for (size_t i = 0; i < titles; ++i) {
    const size_t pointer = L::kSector + a::tables::kPointers + a::pointer::kBytes * i;
    if (!read_title(atsi, u32(atsi, pointer + a::pointer::kTable), int(i + 1), zone))
      return zone.error = "ATS_01_0.IFO的第" + std::to_string(i + 1) + "个标题超出了文件", zone;
  }
  const std::string asvs = whole(files, "AUDIO_TS/AUDIO_SV.IFO");
  if (asvs.compare(0, 12, "DVDAUDIOASVS") == 0) {
    namespace s = L::asvs;
    const size_t units = u16(asvs, s::kUnits);
    for (size_t u = 0; u < units; ++u) zone.stills += int(u8(asvs, s::kFirstUnit + s::unit::kBytes * u + s::unit::kStills));
  }
  return zone;
}

AobSectors::AobSectors(ImageFiles& files) : files_(files) {
  for (int i = 1; i <= 9; ++i) {
    const std::string name = "AUDIO_TS/ATS_01_" + std::to_string(i) + ".AOB";
    const int64_t size = files.size(name);
    if (size <= 0) break;
    parts_.push_back({name, uint32_t(size / kSector)});
    total_ += uint32_t(size / kSector);
  }
}

std::string AobSectors::read(uint32_t first, uint32_t count) {
  std::string out;
  for (const auto& [name, sectors] : parts_) {
    if (count == 0) break;
    // `first` is made relative to the part reached: with parts of 100 and 50 sectors, read(90, 20)
    // takes 10 from sector 90 of the first and 10 from the start of the second.
    if (first >= sectors) {
      first -= sectors;
      continue;
    }
    const uint32_t take = std::min(count, sectors - first);
    const std::string part = files_.read(name, int64_t(first) * kSector, size_t(take) * kSector);
    out += part;
    // Going on after a short read would put the next part's bytes at the wrong sector.
    if (part.size() != size_t(take) * kSector) break;
    first = 0, count -= take;
  }
  return out;
}

bool pack_payload(std::string_view pack, PackPayload& out) {
  if (pack.size() != kSector || u32(pack, 0) != 0x000001BA) return false;
  size_t at = 14 + (u8(pack, 13) & 7);
  if (u32(pack, at) == 0x000001BB) at += 6 + u16(pack, at + 4);
  if (u16(pack, at) != 0 || u8(pack, at + 2) != 1) return false;
  out.stream = uint8_t(u8(pack, at + 3));
  const size_t end = at + 6 + u16(pack, at + 4);
  if (end > pack.size() || (out.stream != 0xBD && out.stream != 0xE0)) return false;
  size_t data = at + 9 + u8(pack, at + 8);
  out.pts = -1;
  // 33 bits in pieces of 3, 15 and 15, each followed by a marker bit the shifts drop: 21 00 05 BF
  // 21 gives 0 + 65536 + 24464 = 90000, one second.
  if (u8(pack, at + 7) & 0x80)
    out.pts = int64_t(u8(pack, at + 9) >> 1 & 7) << 30 | int64_t(u16(pack, at + 10) >> 1) << 15 | u16(pack, at + 12) >> 1;
  out.substream = 0;
  if (out.stream == 0xBD) {
    out.substream = uint8_t(u8(pack, data));
    data += 4 + u8(pack, data + 3);
  }
  // The header lengths come from the pack itself; this test keeps end - data from wrapping below
  // zero. The payload is a view into `pack`, whose bytes must outlive it.
  if (data > end) return false;
  out.bytes = pack.substr(data, end - data);
  return true;
}

}  // namespace lumauth
