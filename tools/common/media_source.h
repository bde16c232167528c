#pragma once
#include <string>

#include "common/audio_source.h"
#include "common/av_holders.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace lumt {

// The first audio stream of a file, demuxed and decoded by FFmpeg. Probing
// is bounded so that garbage never keeps a tool busy.
class MediaSource : public AudioSource {
 public:
  // `open_decoder` false gives the headers only (for reports).
  explicit MediaSource(const std::string& path, bool open_decoder = true);
  MediaSource(const MediaSource&) = delete;
  MediaSource& operator=(const MediaSource&) = delete;

  bool read(AVFrame* frame) override;
  int source_bits() const override;
  double source_seconds() const override;

  AVFormatContext* format() const { return fmt_.get(); }
  AVStream* stream() const { return fmt_->streams[stream_index_]; }
  // Reads the next packet of the audio stream (report use); false at the end.
  bool read_packet(AVPacket* pkt);

 private:
  InputContextHolder fmt_;
  CodecContextHolder dec_;
  PacketHolder pkt_;
  int stream_index_ = -1;
  bool flushing_ = false;
  bool finished_ = false;
  int64_t decoded_samples_ = 0;
  int64_t declared_samples_ = 0;  // from the headers, when they say it exactly
  // The context while the stream is looked for: its reads are capped.
  AVFormatContext* probing_ = nullptr;
};

// Raw .pcm files carry no header: we read and write them as interleaved
// signed big-endian samples; a headerless input is taken as 48 kHz stereo
// 16-bit, the form we give .pcm files we write from CD-style sources.
constexpr int kRawPcmInputRate = 48000;
constexpr int kRawPcmInputChannels = 2;

}  // namespace lumt
