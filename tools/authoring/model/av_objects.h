#pragma once
// Owners for the FFmpeg objects the authoring stand-ins use.
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
}

namespace lumauth {

struct AvFree {
  void operator()(AVFrame* p) const { av_frame_free(&p); }
  void operator()(AVPacket* p) const { av_packet_free(&p); }
  void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
  void operator()(AVAudioFifo* p) const { av_audio_fifo_free(p); }
};
struct InputFree {
  void operator()(AVFormatContext* p) const { avformat_close_input(&p); }
};
struct OutputFree {
  void operator()(AVFormatContext* p) const {
    if (p->pb) avio_closep(&p->pb);
    avformat_free_context(p);
  }
};

using Frame = std::unique_ptr<AVFrame, AvFree>;
using Packet = std::unique_ptr<AVPacket, AvFree>;
using CodecContext = std::unique_ptr<AVCodecContext, AvFree>;
using SampleFifo = std::unique_ptr<AVAudioFifo, AvFree>;
using Input = std::unique_ptr<AVFormatContext, InputFree>;
using Output = std::unique_ptr<AVFormatContext, OutputFree>;

// Opens a file for reading by its path (GBK), always as a plain file: a name
// with a colon is never read as a protocol. Null when it cannot be opened or
// its streams cannot be found.
Input open_media(const std::string& gbk_path);

std::string av_error_text(int code);

}  // namespace lumauth
