#pragma once
// One FFmpeg audio encoder fed with planar 32-bit speaker buffers; every
// packet it makes goes to a callback.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "surcode/common/channel_files.h"
#include "surcode/common/encode_progress.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace lumt::surcode {

struct FrameEncoderSpec {
  const char* encoder;
  AVSampleFormat sample_format;  // S16 or S32
  uint64_t layout_mask;
  // For each channel of the layout in its native order, the speaker that
  // fills it, or -1 for silence.
  std::vector<int> speaker_of_channel;
  int sample_rate;
  int64_t bit_rate = 0;
};

class FrameEncoder {
 public:
  using PacketSink = std::function<void(const AVPacket*)>;
  FrameEncoder(const FrameEncoderSpec& spec, PacketSink sink);
  ~FrameEncoder();
  FrameEncoder(const FrameEncoder&) = delete;
  FrameEncoder& operator=(const FrameEncoder&) = delete;

  int frame_size() const { return ctx_->frame_size; }
  // `count` samples (at most frame_size()) of each speaker; a short last
  // frame is padded with silence.
  void encode(const std::array<std::vector<int32_t>, kSpeakers>& speakers, int count);
  void finish();

 private:
  void drain();
  FrameEncoderSpec spec_;
  PacketSink sink_;
  AVCodecContext* ctx_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* pkt_ = nullptr;
  int64_t pts_ = 0;
};

// Feeds every sample of `input` through `encoder`, counting them in
// `progress`, and finishes it. False when cancelled on the way (the encoder
// is then left unfinished and the output is not to be kept).
bool encode_all(ChannelFiles& input, FrameEncoder& encoder, EncodeProgress& progress);

}  // namespace lumt::surcode
