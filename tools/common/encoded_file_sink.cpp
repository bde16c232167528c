/*
 * Encodes audio with an FFmpeg encoder and stores the packets through a muxer. The constructor
 * fits the wanted rate, layout and sample format to what the encoder lists, then opens the encoder
 * and the file and writes the header; frames must arrive in the format that results. write()
 * queues samples in a FIFO and cuts equal chunks from it, encode() stamps them and drain() hands
 * finished packets to the muxer. finish() comes last and once, since the encoder takes no more
 * frames after it.
 */
#include "common/encoded_file_sink.h"

#include <cstdlib>

#include "common/tool_failure.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace lumt {
namespace {

// The list ends at 0. A tie keeps the earlier entry: for 46050, both 48000 and 44100 are 1950
// away, so whichever is listed first wins.
int nearest_rate(const AVCodec* codec, int wanted) {
  if (!codec->supported_samplerates) return wanted;
  int best = 0;
  for (const int* r = codec->supported_samplerates; *r; ++r) {
    if (*r == wanted) return wanted;
    if (!best || std::abs(*r - wanted) < std::abs(best - wanted)) best = *r;
  }
  return best;
}

AVSampleFormat pick_sample_format(const AVCodec* codec, int bits) {
  const AVSampleFormat* fmts = codec->sample_fmts;
  if (!fmts) return bits > 16 ? AV_SAMPLE_FMT_S32 : AV_SAMPLE_FMT_S16;
  const AVSampleFormat prefer[] = {bits > 16 ? AV_SAMPLE_FMT_S32 : AV_SAMPLE_FMT_S16,
                                   bits > 16 ? AV_SAMPLE_FMT_S32P : AV_SAMPLE_FMT_S16P};
  for (AVSampleFormat want : prefer)
    for (const AVSampleFormat* f = fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
      if (*f == want) return want;
  // An encoder that lists none of the preferred integer formats, such as one with FLTP alone, gets
  // its own first format.
  return fmts[0];
}

}  // namespace

// Tries an equal layout, then the first with the same channel count, then the widest narrower one,
// then the first listed. For 7.1 against mono, stereo and 5.1, the result is 5.1; for mono against
// stereo alone, it is stereo.
AVChannelLayout nearest_layout(const AVCodec* codec, const AVChannelLayout& wanted) {
  AVChannelLayout out{};
  const AVChannelLayout* list = codec->ch_layouts;
  if (!list) {
    av_channel_layout_copy(&out, &wanted);
    return out;
  }
  const AVChannelLayout* same_count = nullptr;
  const AVChannelLayout* smaller = nullptr;
  for (const AVChannelLayout* l = list; l->nb_channels; ++l) {
    if (av_channel_layout_compare(l, &wanted) == 0) {
      av_channel_layout_copy(&out, &wanted);
      return out;
    }
    if (!same_count && l->nb_channels == wanted.nb_channels) same_count = l;
    if (l->nb_channels <= wanted.nb_channels && (!smaller || l->nb_channels > smaller->nb_channels)) smaller = l;
  }
  av_channel_layout_copy(&out, same_count ? same_count : smaller ? smaller : list);
  return out;
}

EncodedFileSink::EncodedFileSink(const std::string& path, const EncodingSpec& spec)
    : packet_filter_(spec.packet_filter) {
  const AVCodec* codec = avcodec_find_encoder_by_name(spec.encoder.c_str());
  if (!codec) fail("encoder not available: " + spec.encoder);
  AVFormatContext* oc = nullptr;
  check_av(avformat_alloc_output_context2(&oc, nullptr, spec.muxer.c_str(), path.c_str()), "output set-up");
  oc_.reset(oc);
  oc_->flags |= AVFMT_FLAG_BITEXACT;
  AVStream* st = avformat_new_stream(oc_.get(), nullptr);
  enc_.reset(avcodec_alloc_context3(codec));
  if (!st || !enc_) fail("out of memory");

  AudioFormat nearest;
  nearest.layout = nearest_layout(codec, spec.layout);
  av_channel_layout_copy(&enc_->ch_layout, &nearest.layout);
  enc_->sample_rate = nearest_rate(codec, spec.sample_rate);
  enc_->sample_fmt = pick_sample_format(codec, spec.bits);
  // FFmpeg has no 24-bit sample format: the samples travel in 32 bits, and this tells the encoder
  // how many of them count.
  if (spec.bits > 16 && (enc_->sample_fmt == AV_SAMPLE_FMT_S32 || enc_->sample_fmt == AV_SAMPLE_FMT_S32P))
    enc_->bits_per_raw_sample = 24;
  if (spec.bit_rate > 0) enc_->bit_rate = spec.bit_rate;
  enc_->time_base = AVRational{1, enc_->sample_rate};
  enc_->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;  // FFmpeg's DTS encoder is marked experimental
  enc_->flags |= AV_CODEC_FLAG_BITEXACT;
  // Must be set before the encoder is opened, which is when it puts its headers into extradata for
  // the muxer.
  if (oc_->oformat->flags & AVFMT_GLOBALHEADER) enc_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check_av(avcodec_open2(enc_.get(), codec, nullptr), "cannot open encoder " + spec.encoder);
  check_av(avcodec_parameters_from_context(st->codecpar, enc_.get()), "output set-up");
  st->time_base = enc_->time_base;
  format_ = AudioFormat(enc_->ch_layout, enc_->sample_rate, enc_->sample_fmt);

  // Such an encoder takes exactly frame_size samples per frame, except for the last; others keep
  // the default chunk size.
  if (enc_->frame_size > 0 && !(codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) chunk_size_ = enc_->frame_size;
  fifo_.reset(av_audio_fifo_alloc(enc_->sample_fmt, enc_->ch_layout.nb_channels, chunk_size_ * 2));
  chunk_ = new_frame();
  pkt_ = new_packet();
  if (!fifo_) fail("out of memory");

  if (avio_open(&oc_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) fail("cannot write output");
  AVDictionary* opts = nullptr;
  constexpr double kPlainWavLimit = 3.5 * 1024 * 1024 * 1024;
  // An unknown size (0) is treated like a large one. The limit of 3.5 GiB leaves a margin below 4
  // GiB for an estimate that is too low.
  if (spec.muxer == "wav" && !(spec.expected_bytes > 0 && spec.expected_bytes < kPlainWavLimit))
    av_dict_set(&opts, "rf64", "auto", 0);
  int r = avformat_write_header(oc_.get(), &opts);
  av_dict_free(&opts);
  check_av(r, "cannot write output header");
}

void EncodedFileSink::write(const AVFrame* frame) {
  if (frame->nb_samples <= 0) return;
  if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(const_cast<uint8_t**>(frame->extended_data)),
                          frame->nb_samples) < frame->nb_samples)
    fail("out of memory");
  // With chunks of 1152 and an empty FIFO, a frame of 4096 samples gives three chunks and leaves
  // 640 for the next call or finish().
  while (av_audio_fifo_size(fifo_.get()) >= chunk_size_) {
    // The encoder may still hold a reference to the previous chunk's buffer, so a new buffer is
    // taken instead of overwriting the old one.
    av_frame_unref(chunk_.get());
    chunk_->nb_samples = chunk_size_;
    chunk_->format = enc_->sample_fmt;
    chunk_->sample_rate = enc_->sample_rate;
    av_channel_layout_copy(&chunk_->ch_layout, &enc_->ch_layout);
    check_av(av_frame_get_buffer(chunk_.get(), 0), "out of memory");
    av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(chunk_->extended_data), chunk_size_);
    encode(chunk_.get());
  }
}

void EncodedFileSink::encode(AVFrame* frame) {
  if (frame) {
    // The time base is one sample, so chunks of 1152 get 0, 1152, 2304. A null frame has no
    // timestamp and starts the encoder's flush.
    frame->pts = next_pts_;
    next_pts_ += frame->nb_samples;
  }
  check_av(avcodec_send_frame(enc_.get(), frame), "encoding failed");
  drain();
}

void EncodedFileSink::drain() {
  for (;;) {
    int r = avcodec_receive_packet(enc_.get(), pkt_.get());
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
    check_av(r, "encoding failed");
    if (packet_filter_) packet_filter_(pkt_.get());
    pkt_->stream_index = 0;
    // The muxer may have changed the stream's time base when it wrote the header, so the encoder's
    // units cannot be assumed here.
    av_packet_rescale_ts(pkt_.get(), enc_->time_base, oc_->streams[0]->time_base);
    r = av_interleaved_write_frame(oc_.get(), pkt_.get());
    if (r < 0) fail("cannot write output (disk full?)");
  }
}

void EncodedFileSink::finish() {
  int rest = av_audio_fifo_size(fifo_.get());
  if (rest > 0) {
    av_frame_unref(chunk_.get());
    chunk_->nb_samples = rest;
    chunk_->format = enc_->sample_fmt;
    chunk_->sample_rate = enc_->sample_rate;
    av_channel_layout_copy(&chunk_->ch_layout, &enc_->ch_layout);
    check_av(av_frame_get_buffer(chunk_.get(), 0), "out of memory");
    av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(chunk_->extended_data), rest);
    encode(chunk_.get());
  }
  encode(nullptr);
  if (av_write_trailer(oc_.get()) < 0) fail("cannot finish output (disk full?)");
  // Closing here lets a late write error be reported, which the holder's deleter would ignore. The
  // pointer becomes null, so the deleter does not close it again.
  if (avio_closep(&oc_->pb) < 0) fail("cannot close output (disk full?)");
}

}  // namespace lumt
