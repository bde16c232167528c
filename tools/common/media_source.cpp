/*
 * Opens a media file with FFmpeg, selects its first audio stream and decodes it frame by frame.
 * The constructor checks the file, probes it under limits and opens a decoder on request; read()
 * needs that decoder. read() draws on read_packet(), and both advance the same demuxer, so packets
 * a caller takes directly never reach the decoder. At the end, the decoded sample count is
 * compared with an exact declared length to detect a cut input.
 */
#include "common/media_source.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/file_names.h"
#include "common/sample_rate_limits.h"
#include "common/stream_signature.h"
#include "common/tool_failure.h"
#include "common/wav_header.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace lumt {
namespace {

bool declares_exact_length(AVCodecID id) {
  switch (id) {
    case AV_CODEC_ID_FLAC:
    case AV_CODEC_ID_APE:
      return true;
    default:
      return id >= AV_CODEC_ID_FIRST_AUDIO && id < AV_CODEC_ID_ADPCM_IMA_QT;  // the PCM family
  }
}

// A raw-stream parser that finds no frame end keeps reading into one
// packet, past any probe size: stop the look for a stream after this many
// bytes, whatever the demuxer does.
constexpr int64_t kProbeReadLimit = 32 << 20;

}  // namespace

MediaSource::MediaSource(const std::string& path, bool open_decoder) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) fail("input not found: " + path);
  if (!S_ISREG(st.st_mode)) fail("input is not a file: " + path);
  if (st.st_size == 0) fail("input is empty: " + path);
  // FFmpeg reads a WAV cut on a sample boundary as a shorter, whole one.
  if (auto wav = read_wav_header(path); wav && wav->truncated()) fail("input is truncated");

  AVFormatContext* fmt = avformat_alloc_context();
  if (!fmt) fail("out of memory");
  // Bounded look for a stream: a few megabytes and seconds at most.
  fmt->probesize = 4 << 20;
  fmt->max_analyze_duration = 5 * AV_TIME_BASE;
  fmt->format_probesize = 1 << 20;
  // FFmpeg keeps this pointer as long as the context lives, so the object must stay at its
  // address. A non-zero result from the callback aborts the read.
  fmt->interrupt_callback.opaque = this;
  fmt->interrupt_callback.callback = [](void* opaque) {
    const AVFormatContext* f = static_cast<const MediaSource*>(opaque)->probing_;
    return int(f && f->pb && f->pb->bytes_read > kProbeReadLimit);
  };
  probing_ = fmt;

  const AVInputFormat* forced = nullptr;
  AVDictionary* opts = nullptr;
  // Raw samples have no header to recognise, so the extension selects the demuxer, and rate and
  // layout are supplied as options.
  if (lower_extension(path) == "pcm") {
    forced = av_find_input_format("s16be");
    av_dict_set_int(&opts, "sample_rate", kRawPcmInputRate, 0);
    av_dict_set(&opts, "ch_layout", "stereo", 0);
  } else {
    forced = format_by_signature(path);
  }
  // On failure FFmpeg frees the context itself.
  int r = avformat_open_input(&fmt, path.c_str(), forced, &opts);
  av_dict_free(&opts);
  if (r < 0) fail("unrecognised input: " + path);
  fmt_.reset(fmt);
  r = avformat_find_stream_info(fmt, nullptr);
  if (r < 0) fail("unreadable input: " + path);
  // Lifts the read cap; otherwise, decoding a file longer than 32 MiB would be aborted part-way.
  probing_ = nullptr;
  // The first audio track, as a disc's soundtrack lists them.
  for (unsigned i = 0; i < fmt_->nb_streams && stream_index_ < 0; ++i)
    if (fmt_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) stream_index_ = int(i);
  if (stream_index_ < 0) fail("no audio stream in input: " + path);
  AVStream* s = stream();
  if (s->codecpar->sample_rate <= 0 || s->codecpar->ch_layout.nb_channels <= 0)
    fail("no usable audio stream in input: " + path);
  require_usable_sample_rate(s->codecpar->sample_rate);
  for (unsigned i = 0; i < fmt_->nb_streams; ++i)
    if (int(i) != stream_index_) fmt_->streams[i]->discard = AVDISCARD_ALL;

  // A duration estimated from the bit rate is no proof of truncation, so it leaves the count at 0,
  // which turns off the check in read(). An exact 2500 in units of 1/1000 s at 48000 Hz becomes
  // 120000 samples.
  if (declares_exact_length(s->codecpar->codec_id) && s->duration != AV_NOPTS_VALUE && s->duration > 0 &&
      fmt_->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE)
    declared_samples_ = av_rescale_q(s->duration, s->time_base, AVRational{1, s->codecpar->sample_rate});

  pkt_ = new_packet();
  if (!open_decoder) return;
  const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
  if (!codec) fail("no decoder for the audio stream of: " + path);
  dec_.reset(avcodec_alloc_context3(codec));
  if (!dec_) fail("out of memory");
  check_av(avcodec_parameters_to_context(dec_.get(), s->codecpar), "decoder set-up");
  dec_->pkt_timebase = s->time_base;
  check_av(avcodec_open2(dec_.get(), codec, nullptr), "cannot open decoder");
}

int MediaSource::source_bits() const {
  const AVCodecParameters* p = stream()->codecpar;
  if (p->bits_per_raw_sample > 0) return p->bits_per_raw_sample;
  // For other codecs the coded size is not the depth of the audio (ADPCM may store 4 bits per
  // sample), so they report 0, unknown.
  if (p->codec_id == AV_CODEC_ID_APE || declares_exact_length(p->codec_id)) {
    if (p->bits_per_coded_sample > 0) return p->bits_per_coded_sample;
  }
  return 0;
}

double MediaSource::source_seconds() const {
  const AVStream* s = stream();
  if (s->duration != AV_NOPTS_VALUE && s->duration > 0) return s->duration * av_q2d(s->time_base);
  if (fmt_->duration != AV_NOPTS_VALUE && fmt_->duration > 0) return double(fmt_->duration) / AV_TIME_BASE;
  return 0;
}

// On true, the packet holds a reference that the caller must release before reusing it.
bool MediaSource::read_packet(AVPacket* pkt) {
  for (;;) {
    int r = av_read_frame(fmt_.get(), pkt);
    if (r == AVERROR_EOF) return false;
    if (r < 0) fail("read error: " + av_error_text(r));
    if (pkt->stream_index == stream_index_) return true;
    av_packet_unref(pkt);
  }
}

bool MediaSource::read(AVFrame* frame) {
  if (finished_) return false;
  for (;;) {
    // Asks for output before sending more input, because one packet may yield several frames.
    int r = avcodec_receive_frame(dec_.get(), frame);
    if (r >= 0) {
      decoded_samples_ += frame->nb_samples;
      return true;
    }
    if (r == AVERROR_EOF) break;
    if (r != AVERROR(EAGAIN)) fail("corrupt audio data: " + av_error_text(r));
    if (flushing_) break;
    if (!read_packet(pkt_.get())) {
      flushing_ = true;
      // The null packet makes the decoder release the frames it has held back; the loop then
      // collects them until the end.
      avcodec_send_packet(dec_.get(), nullptr);
      continue;
    }
    r = avcodec_send_packet(dec_.get(), pkt_.get());
    av_packet_unref(pkt_.get());
    if (r < 0 && r != AVERROR(EAGAIN)) fail("corrupt audio data: " + av_error_text(r));
  }
  finished_ = true;
  // One sample of slack absorbs rounding in the declared length: of 120000 declared, 119999 pass
  // and 119998 fail.
  if (declared_samples_ > 0 && decoded_samples_ + 1 < declared_samples_) fail("input is truncated");
  return false;
}

}  // namespace lumt
