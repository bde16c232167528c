#pragma once
// Owners for FFmpeg's objects that need nothing but FFmpeg itself: whatever
// throws or returns half-way through, everything opened is released. Header
// only, so that the console tools (on their own static FFmpeg) and the
// authoring stand-ins (on the machine's shared one) each use them with the
// FFmpeg they link; nothing here is linked in.
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
}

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

using FrameHolder = std::unique_ptr<AVFrame, FrameFree>;
using PacketHolder = std::unique_ptr<AVPacket, PacketFree>;
using CodecContextHolder = std::unique_ptr<AVCodecContext, CodecContextFree>;
using InputContextHolder = std::unique_ptr<AVFormatContext, InputContextFree>;
using OutputContextHolder = std::unique_ptr<AVFormatContext, OutputContextFree>;
using ParserHolder = std::unique_ptr<AVCodecParserContext, ParserFree>;
using FifoHolder = std::unique_ptr<AVAudioFifo, FifoFree>;

}  // namespace lumt
