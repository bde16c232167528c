/*
 * Wraps one FFmpeg encoder and pumps whole inputs through it. Each block of speaker samples is
 * interleaved into a frame and sent, and the packets then ready go straight to the sink on the
 * caller's thread. encode_all repeats this until the input ends, then flushes with finish, after
 * which no more frames may be sent. A cancelled run skips the flush.
 */
#include "surcode/common/frame_encoder.h"

#include "common/tool_failure.h"

namespace lumt::surcode {

FrameEncoder::FrameEncoder(const FrameEncoderSpec& spec, PacketSink sink)
    : spec_(spec), sink_(std::move(sink)) {
  const AVCodec* codec = avcodec_find_encoder_by_name(spec.encoder);
  if (!codec) fail(std::string("this FFmpeg has no ") + spec.encoder + " encoder");
  ctx_ = avcodec_alloc_context3(codec);
  frame_ = av_frame_alloc();
  pkt_ = av_packet_alloc();
  if (!ctx_ || !frame_ || !pkt_) fail("out of memory");
  ctx_->sample_fmt = spec.sample_format;
  ctx_->sample_rate = spec.sample_rate;
  ctx_->time_base = AVRational{1, spec.sample_rate};
  av_channel_layout_from_mask(&ctx_->ch_layout, spec.layout_mask);
  // S32 samples are left-justified, so this tells the encoder that only the upper 24 bits matter.
  if (spec.sample_format == AV_SAMPLE_FMT_S32) ctx_->bits_per_raw_sample = 24;
  if (spec.bit_rate) ctx_->bit_rate = spec.bit_rate;
  // FFmpeg refuses to open encoders it marks experimental without this setting.
  ctx_->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
  check_av(avcodec_open2(ctx_, codec, nullptr), std::string("cannot start the ") + spec.encoder + " encoder");
  frame_->format = ctx_->sample_fmt;
  frame_->sample_rate = ctx_->sample_rate;
  check_av(av_channel_layout_copy(&frame_->ch_layout, &ctx_->ch_layout), "channel layout");
}

FrameEncoder::~FrameEncoder() {
  av_packet_free(&pkt_);
  av_frame_free(&frame_);
  avcodec_free_context(&ctx_);
}

void FrameEncoder::encode(const std::array<std::vector<int32_t>, kSpeakers>& speakers, int count) {
  const int size = ctx_->frame_size > 0 ? ctx_->frame_size : count;
  // Lets go of the previous buffer, which the encoder may still reference, and resets the frame's
  // fields; format, rate and layout must therefore be set again.
  av_frame_unref(frame_);
  frame_->format = ctx_->sample_fmt;
  frame_->sample_rate = ctx_->sample_rate;
  check_av(av_channel_layout_copy(&frame_->ch_layout, &ctx_->ch_layout), "channel layout");
  frame_->nb_samples = size;
  check_av(av_frame_get_buffer(frame_, 0), "frame buffer");
  const int channels = ctx_->ch_layout.nb_channels;
  const bool s16 = ctx_->sample_fmt == AV_SAMPLE_FMT_S16;
  for (int c = 0; c < channels; ++c) {
    const int speaker = spec_.speaker_of_channel[c];
    for (int i = 0; i < size; ++i) {
      // With a frame of 512 and a count of 100, samples 100 to 511 become zero.
      const int32_t v = (speaker >= 0 && i < count) ? speakers[speaker][i] : 0;
      // Both formats are packed, so all channels share data[0]. For S16 the upper half is kept:
      // 0x12340000 becomes 0x1234.
      if (s16)
        reinterpret_cast<int16_t*>(frame_->data[0])[i * channels + c] = static_cast<int16_t>(v >> 16);
      else
        reinterpret_cast<int32_t*>(frame_->data[0])[i * channels + c] = v;
    }
  }
  // The time base is one sample, so timestamps count samples, padding included.
  frame_->pts = pts_;
  pts_ += size;
  check_av(avcodec_send_frame(ctx_, frame_), "encoding");
  drain();
}

void FrameEncoder::finish() {
  // A null frame tells the encoder to release what it still holds.
  check_av(avcodec_send_frame(ctx_, nullptr), "encoding");
  drain();
}

void FrameEncoder::drain() {
  for (;;) {
    int r = avcodec_receive_packet(ctx_, pkt_);
    // Neither is an error: EAGAIN asks for more input, and EOF ends the flush.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
    check_av(r, "encoding");
    // The packet is released right after the call, so a sink must copy what it wants to keep.
    sink_(pkt_);
    av_packet_unref(pkt_);
  }
}

bool encode_all(ChannelFiles& input, FrameEncoder& encoder, EncodeProgress& progress) {
  std::array<std::vector<int32_t>, kSpeakers> speakers;
  for (;;) {
    if (progress.cancel) return false;
    const int n = input.read(encoder.frame_size(), speakers);
    if (n == 0) break;
    encoder.encode(speakers, n);
    // Counts real samples only, not the padding of a short last frame.
    progress.samples_done += n;
  }
  encoder.finish();
  return true;
}

}  // namespace lumt::surcode
