#pragma once
// The bytes of an information file being filled in: big-endian numbers
// and text at given offsets of a zeroed block.
#include <cstdint>
#include <cstring>
#include <string>

namespace lumauth {

class IfoBytes {
 public:
  explicit IfoBytes(size_t size) : b_(size, '\0') {}
  void u8(size_t at, unsigned v) { b_[at] = static_cast<char>(v); }
  void u16(size_t at, unsigned v) { u8(at, v >> 8), u8(at + 1, v); }
  void u32(size_t at, uint32_t v) { u16(at, v >> 16), u16(at + 2, v & 0xFFFF); }
  void text(size_t at, const char* s) { std::memcpy(b_.data() + at, s, std::strlen(s)); }
  std::string take() { return std::move(b_); }

 private:
  std::string b_;
};

}  // namespace lumauth
