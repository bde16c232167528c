#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common/audio_sink.h"
#include "common/av_holders.h"

namespace lumt {

// How one output file is encoded and wrapped.
struct EncodingSpec {
  std::string muxer;         // FFmpeg muxer name: "wav", "dts", "ac3", "flac", "ipod", "s16be", "mp3"...
  std::string encoder;       // FFmpeg encoder name
  AVChannelLayout layout{};  // wanted; the encoder's nearest layout is used
  int sample_rate = 0;       // wanted; the encoder's nearest rate is used
  int bits = 16;             // for PCM and lossless encoders: 16 or 24
  int64_t bit_rate = 0;      // lossy encoders; 0 = encoder default
  // WAV only: the expected size in bytes (0 = unknown). Files that may pass
  // 4 GiB are written so that they can turn into RF64.
  double expected_bytes = 0;
  // Rewrites each encoded packet before it is stored (e.g. DTS framing).
  std::function<void(AVPacket*)> packet_filter;
};

// One file written by an FFmpeg encoder and muxer, fed in any frame sizes.
class EncodedFileSink : public AudioSink {
 public:
  EncodedFileSink(const std::string& path, const EncodingSpec& spec);
  EncodedFileSink(const EncodedFileSink&) = delete;
  EncodedFileSink& operator=(const EncodedFileSink&) = delete;

  const AudioFormat& input_format() const override { return format_; }
  void write(const AVFrame* frame) override;
  void finish() override;

 private:
  void encode(AVFrame* frame);
  void drain();
  AudioFormat format_;
  OutputContextHolder oc_;
  CodecContextHolder enc_;
  FifoHolder fifo_;
  FrameHolder chunk_;
  PacketHolder pkt_;
  int chunk_size_ = 4096;
  int64_t next_pts_ = 0;
  std::function<void(AVPacket*)> packet_filter_;
};

// The layout among `codec`'s that best carries `wanted`.
AVChannelLayout nearest_layout(const AVCodec* codec, const AVChannelLayout& wanted);

}  // namespace lumt
