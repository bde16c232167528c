#pragma once
// Owners for FFmpeg's objects: whatever throws half-way through setting a
// tool up or running it, everything it had opened is released.
#include <cstdio>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
}

struct SwrContext;

namespace lumt {

struct FrameFree {
  void operator()(AVFrame* p) const { av_frame_free(&p); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct CodecContextFree {
  void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
};
struct InputContextFree {
  void operator()(AVFormatContext* p) const { avformat_close_input(&p); }
};
// An output context with its file, if one was opened.
struct OutputContextFree {
  void operator()(AVFormatContext* p) const {
    if (p->pb && !(p->oformat->flags & AVFMT_NOFILE)) avio_closep(&p->pb);
    avformat_free_context(p);
  }
};
struct ParserFree {
  void operator()(AVCodecParserContext* p) const { av_parser_close(p); }
};
struct FifoFree {
  void operator()(AVAudioFifo* p) const { av_audio_fifo_free(p); }
};
struct ResamplerFree {
  void operator()(SwrContext* p) const;
};
struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

using FrameHolder = std::unique_ptr<AVFrame, FrameFree>;
using PacketHolder = std::unique_ptr<AVPacket, PacketFree>;
using CodecContextHolder = std::unique_ptr<AVCodecContext, CodecContextFree>;
using InputContextHolder = std::unique_ptr<AVFormatContext, InputContextFree>;
using OutputContextHolder = std::unique_ptr<AVFormatContext, OutputContextFree>;
using ParserHolder = std::unique_ptr<AVCodecParserContext, ParserFree>;
using FifoHolder = std::unique_ptr<AVAudioFifo, FifoFree>;
using ResamplerHolder = std::unique_ptr<SwrContext, ResamplerFree>;
using FileHolder = std::unique_ptr<std::FILE, FileClose>;

// Fresh objects; out of memory is a tool failure.
FrameHolder new_frame();
PacketHolder new_packet();

}  // namespace lumt
