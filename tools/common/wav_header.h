#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace lumt {

// What the RIFF (or RF64) header of a WAVE file declares, read by our own
// parser: a WAV carrying DTS must look exactly like the PCM it pretends to
// be, and a truncated file must be recognised without decoding it.
struct WavHeader {
  uint16_t format_tag = 0;  // 1 = PCM, 3 = float, 0xFFFE = extensible
  uint16_t channels = 0;
  uint32_t sample_rate = 0;
  uint16_t bits = 0;
  uint16_t block_align = 0;
  uint32_t channel_mask = 0;
  uint64_t data_offset = 0;
  uint64_t data_size = 0;  // as declared
  uint64_t file_size = 0;

  // Written so that a declared size near 2^64 cannot wrap.
  bool truncated() const { return data_size > file_size || data_offset > file_size - data_size; }
  uint64_t frames() const { return block_align ? data_size / block_align : 0; }
};

// Reads the header of `path`; nullopt when it is no WAVE file at all. Fails
// (ToolFailure) on a WAVE file whose header is broken.
std::optional<WavHeader> read_wav_header(const std::string& path);

}  // namespace lumt
