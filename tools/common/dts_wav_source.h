#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "common/audio_source.h"
#include "common/av_holders.h"
#include "common/wav_header.h"

namespace lumt {

// How a DTS stream is stored in the data chunk of a WAV file.
enum class DtsPacking { None, Be16, Le16, Be14, Le14 };

// Looks for a DTS core stream near the start of the WAV's audio data (a
// sync word whose frame decodes).
DtsPacking find_dts_in_wav(const std::string& path, const WavHeader& header);

// The DTS stream inside a WAV file (the DTS music-CD form), parsed and
// decoded by FFmpeg straight from the data chunk, whatever its packing.
class DtsWavSource : public AudioSource {
 public:
  DtsWavSource(const std::string& path, const WavHeader& header);
  DtsWavSource(const DtsWavSource&) = delete;
  DtsWavSource& operator=(const DtsWavSource&) = delete;

  bool read(AVFrame* frame) override;
  int source_bits() const override;
  double source_seconds() const override { return seconds_; }

 private:
  bool next_packet();
  FileHolder file_;
  uint64_t remaining_ = 0;
  ParserHolder parser_;
  CodecContextHolder dec_;
  PacketHolder pkt_;
  std::vector<uint8_t> buffer_;
  size_t buffer_pos_ = 0, buffer_len_ = 0;
  bool input_done_ = false, flushing_ = false, finished_ = false;
  long long frames_ = 0;
  double seconds_ = 0;
};

}  // namespace lumt
