#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/av_holders.h"

namespace lumt::ape {

// Writes a Monkey's Audio file (format version 3.99): descriptor, header,
// seek table, then one independently coded frame per 294912 samples.
// Samples arrive interleaved, in any amounts; only one frame is held.
class FileWriter {
 public:
  // `total_samples` per channel must be known up front: it sizes the seek
  // table, which precedes the frames.
  FileWriter(const std::string& path, int channels, int bits, int sample_rate, int compression_level,
             uint64_t total_samples);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Interleaved samples, sign-extended to 32 bits.
  void write(const int32_t* samples, size_t count);
  // Codes the last frame and fills in the header and seek table.
  void finish();

 private:
  void flush_frame();
  void write_headers();
  FileHolder file_;
  std::string path_;
  int channels_, bits_, sample_rate_, level_;
  uint64_t total_samples_;
  uint32_t total_frames_;
  uint64_t samples_written_ = 0;
  std::vector<int32_t> pending_;  // interleaved samples of the frame being filled
  std::vector<uint32_t> seek_table_;
  std::vector<uint8_t> coded_;
  uint64_t position_ = 0;
};

constexpr uint32_t kBlocksPerFrame = 73728 * 4;

}  // namespace lumt::ape
