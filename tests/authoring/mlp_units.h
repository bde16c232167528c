#pragma once
// The access units of a raw MLP stream as the tests take them apart to
// damage them, written from the layout FFmpeg's MLP parser and decoder read
// (libavcodec/mlp_parse.c, mlpdec.c), not from the writer's reader: a unit
// starts with 12 bits of its length in 16-bit words; a unit with a major
// sync has the 28 bytes of it after its 4-byte header, whose last two are a
// CRC of the rest.
#include <cstdint>
#include <string>
#include <vector>

namespace lumauth::test {

struct MlpUnit {
  size_t at = 0, length = 0;
  bool major_sync = false;
};

inline constexpr size_t kMlpUnitHeader = 4;
inline constexpr size_t kMlpSyncBytes = 28;
inline constexpr size_t kMlpSyncRates = 5;        // in the major sync: group 1 << 4 | group 2
inline constexpr size_t kMlpSyncFlags = 10;       // 16 bits
inline constexpr size_t kMlpSyncSubstreams = 16;  // the high 4 bits

inline std::vector<MlpUnit> mlp_units(const std::string& b) {
  std::vector<MlpUnit> units;
  for (size_t at = 0; at + kMlpUnitHeader <= b.size();) {
    const size_t length = (size_t(uint8_t(b[at]) & 0x0F) << 8 | uint8_t(b[at + 1])) * 2;
    if (length < kMlpUnitHeader) break;
    const bool sync = at + kMlpUnitHeader + kMlpSyncBytes <= b.size() &&
                      b.compare(at + kMlpUnitHeader, 4, "\xF8\x72\x6F\xBB") == 0;
    units.push_back({at, length, sync});
    at += length;
  }
  return units;
}

// The major sync of the unit at `unit` given the CRC it should have after
// a change: CRC-16, polynomial 0x2D, from 0, over its first 24 bytes, XOR
// the next two, stored big-endian in its last two.
inline void seal_major_sync(std::string& b, size_t unit) {
  const size_t s = unit + kMlpUnitHeader;
  uint16_t crc = 0;
  for (size_t i = 0; i < 24; ++i) {
    crc ^= uint16_t(uint8_t(b[s + i]) << 8);
    for (int bit = 0; bit < 8; ++bit) crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x2D : crc << 1);
  }
  crc ^= uint16_t(uint8_t(b[s + 24]) << 8 | uint8_t(b[s + 25]));
  b[s + 26] = char(crc >> 8), b[s + 27] = char(crc & 0xFF);
}

}  // namespace lumauth::test
