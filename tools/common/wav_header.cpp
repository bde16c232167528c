/*
 * Reads a WAVE header straight from the file's bytes. After the 12-byte opening it walks the
 * chunks, keeps what the ds64 and format chunks say, and returns at the data chunk, where the size
 * is settled and the fields are checked. The format chunk must therefore come before the data.
 */
#include "common/wav_header.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "common/sample_rate_limits.h"
#include "common/tool_failure.h"

namespace lumt {
namespace {

// Built byte by byte, so the host's byte order and alignment do not matter; the top byte is
// widened first because shifting it as an int could reach the sign bit.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint64_t le64(const unsigned char* p) { return le32(p) | uint64_t(le32(p + 4)) << 32; }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::optional<WavHeader> read_wav_header(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) fail("cannot open input: " + path);
  unsigned char riff[12];
  if (std::fread(riff, 1, 12, file.get()) != 12) return std::nullopt;
  const bool rf64 = std::memcmp(riff, "RF64", 4) == 0;
  if ((std::memcmp(riff, "RIFF", 4) != 0 && !rf64) || std::memcmp(riff + 8, "WAVE", 4) != 0) return std::nullopt;

  WavHeader h;
  std::error_code ec;
  h.file_size = std::filesystem::file_size(path, ec);
  uint64_t rf64_data_size = 0;
  bool have_fmt = false;
  uint64_t pos = 12;
  // A bounded walk over the chunks: garbage sizes end it, never loop it.
  for (int chunks = 0; chunks < 64; ++chunks) {
    unsigned char ck[8];
    if (std::fseek(file.get(), static_cast<long>(pos), SEEK_SET) != 0 || std::fread(ck, 1, 8, file.get()) != 8) break;
    uint64_t size = le32(ck + 4);
    if (std::memcmp(ck, "ds64", 4) == 0 && size >= 16) {
      unsigned char d[16];
      if (std::fread(d, 1, 16, file.get()) != 16) break;
      // The first 8 bytes hold the RIFF size; the data size follows them.
      rf64_data_size = le64(d + 8);
    } else if (std::memcmp(ck, "fmt ", 4) == 0) {
      unsigned char f[40] = {};
      // At most 40 bytes are read, enough for the channel mask at offset 20; a 16-byte chunk
      // leaves the rest zero.
      size_t want = size < sizeof f ? size : sizeof f;
      if (size < 16 || std::fread(f, 1, want, file.get()) != want) fail("broken WAV format chunk");
      h.format_tag = le16(f);
      h.channels = le16(f + 2);
      h.sample_rate = le32(f + 4);
      h.block_align = le16(f + 12);
      h.bits = le16(f + 14);
      if (h.format_tag == 0xFFFE && size >= 40) h.channel_mask = le32(f + 20);
      have_fmt = true;
    } else if (std::memcmp(ck, "data", 4) == 0) {
      if (!have_fmt) fail("WAV data before its format chunk");
      h.data_offset = pos + 8;
      // RF64 sets the 32-bit field to all ones when the real size is in ds64.
      h.data_size = (rf64 && size == 0xFFFFFFFFu) ? rf64_data_size : size;
      // A writer that could not seek back (a pipe) leaves the placeholder
      // size: the data then runs to the end of the file.
      if (!rf64 && size == 0xFFFFFFFFu && h.file_size > h.data_offset) h.data_size = h.file_size - h.data_offset;
      if (h.channels == 0 || h.sample_rate == 0 || h.block_align == 0 || h.bits == 0) fail("broken WAV format chunk");
      require_usable_sample_rate(h.sample_rate);
      return h;
    }
    // Chunks are padded to an even length: from 12, a size of 17 leads to 12 + 8 + 17 + 1 = 38.
    pos += 8 + size + (size & 1);
    if (pos > h.file_size) break;
  }
  fail("WAV file without audio data");
}

}  // namespace lumt
