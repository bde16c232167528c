#pragma once
// Packed record: [magic 0x033E0F0D][raw length][zlib stream], both numbers
// 32-bit little-endian. Used by the settings file and the template entries.
#include <cstdint>
#include <string>
#include <string_view>

namespace lum {

inline constexpr uint32_t kPackedRecordMagic = 0x033E0F0D;

std::string pack_record(std::string_view raw);

// The raw bytes, or empty data when the record is short, has another magic,
// is damaged, inflates to more than twice its stated length, or states a
// length above `max_raw_length` (so a damaged header never makes us allocate
// gigabytes).
std::string unpack_record(std::string_view packed, size_t max_raw_length);

}  // namespace lum
