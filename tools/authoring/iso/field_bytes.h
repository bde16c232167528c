#pragma once
// A descriptor's bytes, filled field by field at fixed offsets: UDF numbers
// are little-endian, ISO 9660 writes most of its numbers both ways.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace lumauth::iso {

class FieldBytes {
 public:
  explicit FieldBytes(size_t size) : b_(size, '\0') {}
  void u8(size_t at, unsigned v) { b_[at] = static_cast<char>(v); }
  void le16(size_t at, unsigned v) { u8(at, v & 0xFF), u8(at + 1, (v >> 8) & 0xFF); }
  void le32(size_t at, uint32_t v) { le16(at, v & 0xFFFF), le16(at + 2, v >> 16); }
  void le64(size_t at, uint64_t v) { le32(at, static_cast<uint32_t>(v)), le32(at + 4, static_cast<uint32_t>(v >> 32)); }
  void be16(size_t at, unsigned v) { u8(at, (v >> 8) & 0xFF), u8(at + 1, v & 0xFF); }
  void be32(size_t at, uint32_t v) { be16(at, v >> 16), be16(at + 2, v & 0xFFFF); }
  // ISO 9660's "both-byte orders" fields: little-endian, then big-endian.
  void both16(size_t at, unsigned v) { le16(at, v), be16(at + 2, v); }
  void both32(size_t at, uint32_t v) { le32(at, v), be32(at + 4, v); }
  void text(size_t at, std::string_view s) { std::memcpy(b_.data() + at, s.data(), s.size()); }
  // `s` padded with spaces to `width`.
  void padded(size_t at, std::string_view s, size_t width) {
    std::memset(b_.data() + at, ' ', width);
    text(at, s.substr(0, width));
  }
  void bytes(size_t at, const std::string& s) { text(at, s); }
  char* data() { return b_.data(); }
  size_t size() const { return b_.size(); }
  std::string take() { return std::move(b_); }

 private:
  std::string b_;
};

}  // namespace lumauth::iso
