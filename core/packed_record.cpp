/*
 * Puts raw bytes behind an eight-byte header as a zlib stream and restores them, checking the
 * header before any memory is taken for the result. Header numbers are built byte by byte, so the
 * machine's own byte order does not matter. Failures come back as empty data, and so does a record
 * of empty input, so callers can't tell the two apart.
 */
#include "core/packed_record.h"

#include <zlib.h>

namespace lum {

namespace {

void put_u32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t get_u32(std::string_view in, size_t at) {
  uint32_t v = 0;
  // Without the step through unsigned char, a byte such as 0xF0 could be sign-extended and spoil
  // the higher bytes.
  for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

}  // namespace

std::string pack_record(std::string_view raw) {
  std::string out;
  put_u32(out, kPackedRecordMagic);
  put_u32(out, static_cast<uint32_t>(raw.size()));
  if (raw.empty()) return out;
  uLongf bound = compressBound(static_cast<uLong>(raw.size()));
  std::string z(bound, '\0');
  if (compress2(reinterpret_cast<Bytef*>(z.data()), &bound,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  // compress2 has replaced the bound with the length really written.
  z.resize(bound);
  return out + z;
}

std::string unpack_record(std::string_view packed, size_t max_raw_length) {
  if (packed.size() < 8 || get_u32(packed, 0) != kPackedRecordMagic) return {};
  size_t stated = get_u32(packed, 4);
  if (stated > max_raw_length) return {};
  size_t capacity = stated * 2;
  if (capacity == 0) return {};
  std::string out(capacity, '\0');
  uLongf out_len = static_cast<uLongf>(capacity);
  uLong in_len = static_cast<uLong>(packed.size() - 8);
  int rc = uncompress2(reinterpret_cast<Bytef*>(out.data()), &out_len,
                       reinterpret_cast<const Bytef*>(packed.data() + 8), &in_len);
  if (rc != Z_OK) return {};
  out.resize(out_len);
  return out;
}

}  // namespace lum
