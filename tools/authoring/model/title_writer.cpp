/*
 * Writes one DVD title: a still picture repeated for as long as its sound lasts. The sound is
 * copied packet by packet, or decoded, queued and encoded as LPCM or AC3; a title without an audio
 * file gets encoded silence. Every audio packet goes through write_packet_at, which first writes
 * the whole video groups that the audio so far covers. The count of samples written is therefore
 * the clock for the picture, and the last, shorter group is added once the encoder has been
 * flushed. Steps report failure by returning false, with the first message kept for the result.
 */
#include "title_writer.h"

#include <cstring>

#include "av_objects.h"
#include "core/encoding.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace lumauth {

namespace {

constexpr AVRational kFrameTime{1, kDvdFrameRate};
constexpr int kMenuRate = 48000;
constexpr int kAc3Rate = 48000;
constexpr int64_t kAc3SurroundBitRate = 448000, kAc3StereoBitRate = 224000;

// swr_free wants the address of a pointer and clears it, so it is given this function's own copy.
struct SwrFree {
  void operator()(SwrContext* p) const { swr_free(&p); }
};
using SwrHolder = std::unique_ptr<SwrContext, SwrFree>;

class TitleMux {
 public:
  TitleMux(StillVideo& video, const std::atomic<bool>& cancel,
           const std::function<void(double)>& progress)
      : video_(video), cancel_(cancel), progress_(progress) {}

  TitleResult run(const TitleRequest& r) {
    if (!open_input(r)) return fail();
    // A full group is made before the output is opened, because the video stream is set up from
    // the parameters that this first encode produces. It stays cached for the title itself.
    if (video_.group(kFramesPerGroup, 0).empty()) return fail(video_.error());
    if (!open_output(r)) return fail();
    if (r.audio.empty() ? !write_silence(r.menu_frames) : !write_audio(r)) return fail();
    if (!flush_encoder() || !finish_video()) return fail();
    if (av_write_trailer(out_.get()) < 0) return fail("写入节目流失败");
    // Closing flushes what is still buffered, so a write error can first show here, and the title
    // counts as done only after it.
    if (avio_closep(&out_->pb) < 0) return fail("写入节目流失败");
    TitleResult result;
    result.ok = true;
    result.seconds = static_cast<double>(samples_) / rate_;
    return result;
  }

 private:
  TitleResult fail(std::string why = {}) {
    TitleResult result;
    result.cancelled = cancelled_;
    result.error = why.empty() ? error_ : why;
    return result;
  }
  bool error(std::string why) {
    // The first message wins, so a caller further up can report its own failure without hiding the
    // cause.
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  bool open_input(const TitleRequest& r) {
    if (r.audio.empty()) {
      // No input, decoder or index is set up for silence; open_encoder later sees the missing
      // decoder and picks 16-bit stereo.
      rate_ = kMenuRate;
      lpcm_ = true;
      return true;
    }
    in_ = open_media(r.audio);
    if (!in_) return error("无法读取音频文件");
    index_ = av_find_best_stream(in_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index_ < 0) return error("文件里没有音频");
    in_st_ = in_->streams[index_];
    rate_ = in_st_->codecpar->sample_rate;
    if (rate_ <= 0) return error("无法读取音频参数");
    lpcm_ = r.carriage != AudioCarriage::Copy;  // decoded and encoded again
    ac3_ = r.carriage == AudioCarriage::Ac3;
    if (lpcm_) {
      const AVCodec* dec = avcodec_find_decoder(in_st_->codecpar->codec_id);
      decoder_.reset(dec ? avcodec_alloc_context3(dec) : nullptr);
      decoded_.reset(av_frame_alloc());
      if (!decoder_ || !decoded_ || avcodec_parameters_to_context(decoder_.get(), in_st_->codecpar) < 0 ||
          avcodec_open2(decoder_.get(), dec, nullptr) < 0)
        return error("无法解读音频");
    }
    // From here on rate_ is the rate of the samples written, not of the source. The positions,
    // durations and video length are all counted in it, while the converter still takes the source
    // rate from the decoder.
    if (ac3_) rate_ = kAc3Rate;
    input_size_ = avio_size(in_->pb);
    return true;
  }

  // The encoder's own layout of as many channels, when it does not take
  // `layout` itself.
  static void take_carried_layout(const AVCodec* enc, AVChannelLayout& layout) {
    // An encoder without a list states no limit, so the layout stays. The list ends with an entry
    // of zero channels. If no entry has the same number of channels the layout is also left alone,
    // and opening the encoder decides.
    if (!enc->ch_layouts) return;
    for (const AVChannelLayout* l = enc->ch_layouts; l->nb_channels; ++l)
      if (av_channel_layout_compare(l, &layout) == 0) return;
    for (const AVChannelLayout* l = enc->ch_layouts; l->nb_channels; ++l) {
      if (l->nb_channels != layout.nb_channels) continue;
      av_channel_layout_uninit(&layout);
      av_channel_layout_copy(&layout, l);
      return;
    }
  }

  // AC3 at 48 kHz, channel for channel: the samples are converted to the
  // encoder's format and rate, never remixed.
  bool open_ac3_encoder() {
    const AVCodec* enc = avcodec_find_encoder(AV_CODEC_ID_AC3);
    encoder_.reset(enc ? avcodec_alloc_context3(enc) : nullptr);
    if (!encoder_) return error("没有AC3编码器");
    encoder_->sample_rate = kAc3Rate;
    encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    if (decoder_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&encoder_->ch_layout, decoder_->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&encoder_->ch_layout, &decoder_->ch_layout) < 0)
      return error("声道布局无法复制");
    take_carried_layout(enc, encoder_->ch_layout);
    encoder_->bit_rate = encoder_->ch_layout.nb_channels > 2 ? kAc3SurroundBitRate : kAc3StereoBitRate;
    encoder_->time_base = {1, kAc3Rate};
    if (avcodec_open2(encoder_.get(), enc, nullptr) < 0) return error("这种音频（声道数）不能写成AC3");
    SwrContext* swr = nullptr;
    // Input and output are given the same layout on purpose: with the decoder's own on the input
    // side, a differing speaker layout could make the converter remix.
    if (swr_alloc_set_opts2(&swr, &encoder_->ch_layout, encoder_->sample_fmt, kAc3Rate, &encoder_->ch_layout,
                            decoder_->sample_fmt, decoder_->sample_rate, 0, nullptr) < 0)
      return error("内存不足");
    // Owned before swr_init, so that a failure there still frees it.
    swr_.reset(swr);
    if (swr_init(swr) < 0) return error("无法转换采样率");
    fifo_.reset(av_audio_fifo_alloc(encoder_->sample_fmt, encoder_->ch_layout.nb_channels, 4096));
    enc_frame_.reset(av_frame_alloc());
    converted_.reset(av_frame_alloc());
    if (!fifo_ || !enc_frame_ || !converted_) return error("内存不足");
    return true;
  }

  bool open_encoder() {
    if (ac3_) return open_ac3_encoder();
    const AVCodec* enc = avcodec_find_encoder(AV_CODEC_ID_PCM_DVD);
    encoder_.reset(enc ? avcodec_alloc_context3(enc) : nullptr);
    if (!encoder_) return error("没有DVD LPCM编码器");
    encoder_->sample_rate = rate_;
    if (decoder_) {
      encoder_->sample_fmt = decoder_->sample_fmt;
      // A plain WAV header names no speakers: take the usual ones for the count.
      if (decoder_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&encoder_->ch_layout, decoder_->ch_layout.nb_channels);
      else if (av_channel_layout_copy(&encoder_->ch_layout, &decoder_->ch_layout) < 0)
        return error("声道布局无法复制");
      // DVD LPCM names no speakers, only their count: a 5.1 with back
      // surrounds goes as the 5.1 the encoder knows, channel for channel.
      take_carried_layout(enc, encoder_->ch_layout);
      // The encoder is told how many bits of each sample count: 32-bit samples go out as 24-bit,
      // the others as 16-bit.
      encoder_->bits_per_raw_sample =
          decoder_->sample_fmt == AV_SAMPLE_FMT_S32 ? 24 : 16;
    } else {
      encoder_->sample_fmt = AV_SAMPLE_FMT_S16;
      encoder_->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
      encoder_->bits_per_raw_sample = 16;
    }
    // Unlike AC3, this path has no converter. Samples go into the queue just as the decoder gives
    // them, so planar and floating-point formats are refused here.
    if (encoder_->sample_fmt != AV_SAMPLE_FMT_S16 && encoder_->sample_fmt != AV_SAMPLE_FMT_S32)
      return error("WAV采样格式不能写成DVD LPCM");
    encoder_->time_base = {1, rate_};
    if (avcodec_open2(encoder_.get(), enc, nullptr) < 0)
      return error("这种WAV（采样率、位数或声道数）不能写成DVD LPCM");
    fifo_.reset(av_audio_fifo_alloc(encoder_->sample_fmt, encoder_->ch_layout.nb_channels, 4096));
    enc_frame_.reset(av_frame_alloc());
    if (!fifo_ || !enc_frame_) return error("内存不足");
    return true;
  }

  bool open_output(const TitleRequest& r) {
    AVFormatContext* oc = nullptr;
    if (avformat_alloc_output_context2(&oc, nullptr, "dvd", nullptr) < 0 || !oc)
      return error("没有DVD节目流格式");
    out_.reset(oc);
    vst_ = new_dvd_video_stream(oc, video_.parameters());
    ast_ = avformat_new_stream(oc, nullptr);
    if (!vst_ || !ast_) return error("内存不足");
    if (lpcm_) {
      // The encoder has to be open before its parameters are copied to the stream, and both have
      // to be done before the header is written.
      if (!open_encoder()) return false;
      if (avcodec_parameters_from_context(ast_->codecpar, encoder_.get()) < 0) return error("内存不足");
    } else {
      if (avcodec_parameters_copy(ast_->codecpar, in_st_->codecpar) < 0) return error("内存不足");
      // The tag belongs to the source container; zero lets the muxer choose its own.
      ast_->codecpar->codec_tag = 0;
    }
    ast_->time_base = {1, 90000};
    // The prefix makes FFmpeg take the rest as a file path, where a colon in it might otherwise be
    // read as the end of a protocol name.
    const std::string url = "file:" + lum::gbk_to_utf8(r.output);
    if (avio_open(&oc->pb, url.c_str(), AVIO_FLAG_WRITE) < 0) return error("无法写入临时文件");
    if (avformat_write_header(oc, nullptr) < 0) return error("DVD节目流不能承载这种音频");
    packet_.reset(av_packet_alloc());
    return packet_ != nullptr || error("内存不足");
  }

  // Video groups up to `frames` frames in all.
  bool video_until(long long frames, bool partial_last) {
    while (frames_ < frames) {
      const long long left = frames - frames_;
      // With 30 frames written and 52 wanted, one group of 15 goes out and the other 7 wait for
      // more audio. With `partial_last` they are written at once as a group of 7.
      if (left < kFramesPerGroup && !partial_last) return true;
      const int n = static_cast<int>(std::min<long long>(left, kFramesPerGroup));
      const std::vector<std::string> coded = video_.group(n, frames_);
      if (coded.empty()) return error(video_.error());
      for (size_t i = 0; i < coded.size(); ++i) {
        lumt::PacketHolder p(av_packet_alloc());
        if (!p || av_new_packet(p.get(), static_cast<int>(coded[i].size())) < 0) return error("内存不足");
        std::memcpy(p->data, coded[i].data(), coded[i].size());
        // Times come from the count of frames and not from the packet before, so rounding cannot
        // add up. At 1/90000, frame 45 is at 162000.
        p->pts = p->dts = av_rescale_q(frames_ + static_cast<long long>(i), kFrameTime, vst_->time_base);
        p->duration = av_rescale_q(1, kFrameTime, vst_->time_base);
        p->stream_index = vst_->index;
        if (i == 0) p->flags |= AV_PKT_FLAG_KEY;
        if (av_interleaved_write_frame(out_.get(), p.get()) < 0) return error("写入节目流失败");
      }
      frames_ += n;
    }
    return true;
  }
  // Frames that cover the audio written so far.
  long long frames_for_audio() const {
    // Rounded up, so that the picture does not end before the sound. At 48000 Hz a frame is 1920
    // samples, and 1921 samples need 2 frames.
    return (samples_ * kDvdFrameRate + rate_ - 1) / rate_;
  }
  // Even a title without a single sample gets one frame of picture.
  bool finish_video() { return video_until(std::max(1LL, frames_for_audio()), true); }

  bool write_packet_at(AVPacket* p, long long samples, long long duration) {
    // Sample counts become ticks of the stream: at 48000 Hz, 1536 samples are 2880 ticks of
    // 1/90000. The position is cleared below because a copied packet still has its place in the
    // source file.
    p->pts = p->dts = av_rescale_q(samples, {1, rate_}, ast_->time_base);
    p->duration = av_rescale_q(duration, {1, rate_}, ast_->time_base);
    p->stream_index = ast_->index;
    p->pos = -1;
    // Whole groups while the audio is ahead; the end of the title gets a
    // shorter group so that picture and sound end together.
    if (!video_until(frames_for_audio(), false)) return false;
    if (av_interleaved_write_frame(out_.get(), p) < 0) return error("写入节目流失败");
    return true;
  }

  bool stop_requested() {
    if (cancel_.load()) {
      cancelled_ = true;
      return error("已取消");
    }
    return false;
  }
  void report() {
    // Progress is the share of the file's bytes read so far, and nothing is reported when the size
    // is unknown or there is no input.
    if (progress_ && input_size_ > 0) progress_(std::min(1.0, avio_tell(in_->pb) / double(input_size_)));
  }

  bool write_audio(const TitleRequest& r) {
    lumt::PacketHolder pkt(av_packet_alloc());
    if (!pkt) return error("内存不足");
    long long packets = 0;
    for (;;) {
      if (stop_requested()) return false;
      const int rc = av_read_frame(in_.get(), pkt.get());
      if (rc == AVERROR_EOF) break;
      if (rc < 0) return error("音频文件读到一半出错（" + av_error_text(rc) + "）");
      if (pkt->stream_index != index_) {
        av_packet_unref(pkt.get());
        continue;
      }
      ++packets;
      if (lpcm_) {
        if (!decode(pkt.get())) return false;
      } else {
        // A copied packet takes its length from its own duration, or else from the codec's frame
        // size. The source's timestamps are not used: packets are laid end to end by length, so
        // one without a length cannot be placed.
        long long duration = pkt->duration > 0
                                 ? av_rescale_q(pkt->duration, in_st_->time_base, {1, rate_})
                                 : in_st_->codecpar->frame_size;
        if (duration <= 0) return error("无法确定音频帧的长度");
        if (!write_packet_at(pkt.get(), samples_, duration)) return false;
        samples_ += duration;
      }
      av_packet_unref(pkt.get());
      if (packets % 64 == 0) report();
    }
    // The order follows the samples' path: the decoder gives up its last frames, then the
    // converter its remainder, and only then is the queue emptied with a short or padded frame.
    // Emptying it earlier would put that frame in the middle of the sound. The encoder itself is
    // flushed later, by run.
    if (lpcm_ && !decode(nullptr)) return false;
    if (swr_ && !queue(nullptr, 0)) return false;
    if (lpcm_ && !encode_fifo(true)) return false;
    if (samples_ == 0) return error("音频文件里没有可用的音频数据");
    report();
    return true;
  }

  bool decode(AVPacket* pkt) {
    // A null packet starts the decoder's draining, after which the loop below receives the frames
    // it still held.
    if (avcodec_send_packet(decoder_.get(), pkt) < 0) return error("WAV音频解读失败");
    AVFrame* f = decoded_.get();
    while (avcodec_receive_frame(decoder_.get(), f) == 0) {
      if (!queue(f->extended_data, f->nb_samples)) return false;
      av_frame_unref(f);
    }
    // Whole encoder frames leave after each packet, which keeps the queue short; the remainder
    // waits for the next one.
    return encode_fifo(false);
  }

  // `frame` with room for `samples` of the encoder's format, its buffer
  // kept from call to call while it is large enough (`exact`: as large)
  // and no one else holds it.
  bool frame_for(AVFrame* frame, int samples, bool exact) {
    // The encoder reads nb_samples as the true length, so its frame has to match exactly. For the
    // converter's frame it is only the room, and the number of samples used is what swr_convert
    // returns.
    const bool fits = exact ? frame->nb_samples == samples : frame->nb_samples >= samples;
    if (frame->buf[0] && fits) return av_frame_make_writable(frame) >= 0;
    // This also clears the format, rate and layout, so they are all set again before a buffer is
    // asked for.
    av_frame_unref(frame);
    frame->nb_samples = samples;
    frame->format = encoder_->sample_fmt;
    frame->sample_rate = rate_;
    return av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout) >= 0 &&
           av_frame_get_buffer(frame, 0) >= 0;
  }

  // Decoded samples into the encoder's queue, converted when it is AC3's
  // (null at the end: what the converter still holds).
  bool queue(uint8_t** data, int samples) {
    if (!swr_) {
      if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(data), samples) < samples)
        return error("内存不足");
      return true;
    }
    // An upper bound that includes samples held back from earlier calls, so one conversion has
    // room for everything. Often fewer come out, and only those are queued.
    const int room = swr_get_out_samples(swr_.get(), samples);
    if (room <= 0) return true;
    if (!frame_for(converted_.get(), room, false)) return error("内存不足");
    const int got = swr_convert(swr_.get(), converted_->extended_data, room, const_cast<const uint8_t**>(data),
                                samples);
    if (got < 0) return error("采样率转换失败");
    if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(converted_->extended_data), got) < got)
      return error("内存不足");
    return true;
  }

  bool write_silence(int frames) {
    if (!open_encoder_for_menu()) return false;
    // At 48000 Hz each frame needs 1920 samples, so 250 frames give 480000, fed in pieces of up to
    // 1024.
    const long long total = static_cast<long long>(frames) * rate_ / kDvdFrameRate;
    const int ch = encoder_->ch_layout.nb_channels;
    std::vector<int16_t> zeros(static_cast<size_t>(1024 * ch), 0);
    for (long long written = 0; written < total;) {
      const int n = static_cast<int>(std::min<long long>(1024, total - written));
      // One plane is enough because the silent path uses interleaved 16-bit samples, both channels
      // in one buffer.
      void* planes[1] = {zeros.data()};
      if (av_audio_fifo_write(fifo_.get(), planes, n) < n) return error("内存不足");
      written += n;
      if (!encode_fifo(false)) return false;
    }
    return encode_fifo(true);
  }
  bool open_encoder_for_menu() { return encoder_ != nullptr || open_encoder(); }

  // Encodes whole encoder frames from the queue; at the end, the rest (padded
  // with silence when the encoder takes only whole frames).
  bool encode_fifo(bool last) {
    const int size = encoder_->frame_size > 0 ? encoder_->frame_size : 1024;
    const bool small_last = encoder_->codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME |
                                                             AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    while (av_audio_fifo_size(fifo_.get()) >= size ||
           (last && av_audio_fifo_size(fifo_.get()) > 0)) {
      const int have = std::min(size, av_audio_fifo_size(fifo_.get()));
      // With a frame size of 1536 and 500 samples left, an encoder that accepts a short last frame
      // gets 500. Another gets 1536, of which the last 1036 are silence.
      const int n = small_last ? have : size;
      if (!frame_for(enc_frame_.get(), n, true)) return error("内存不足");
      if (n > have)
        av_samples_set_silence(enc_frame_->extended_data, have, n - have,
                               encoder_->ch_layout.nb_channels, encoder_->sample_fmt);
      if (av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(enc_frame_->extended_data), have) < have)
        return error("内存不足");
      // The encoder's time base is one sample, so the running count serves as the timestamp.
      // Padding is counted too.
      enc_frame_->pts = encoded_;
      encoded_ += n;
      if (avcodec_send_frame(encoder_.get(), enc_frame_.get()) < 0) return error(ac3_ ? "AC3编码失败" : "LPCM编码失败");
      if (!receive_encoded(n)) return false;
    }
    return true;
  }
  bool receive_encoded(long long frame_samples) {
    while (avcodec_receive_packet(encoder_.get(), packet_.get()) == 0) {
      // The encoder's own duration and timestamp come first, and the caller's count is used only
      // when they are not set. samples_ is then set to the end of this packet and not added to, so
      // it follows the encoder's timeline.
      const long long duration = packet_->duration > 0 ? packet_->duration : frame_samples;
      const long long at = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : samples_;
      if (!write_packet_at(packet_.get(), at, duration)) return false;
      samples_ = at + duration;
      av_packet_unref(packet_.get());
    }
    return true;
  }
  bool flush_encoder() {
    // Copied audio has no encoder, so nothing is held back.
    if (!encoder_) return true;
    avcodec_send_frame(encoder_.get(), nullptr);
    return receive_encoded(0);
  }

  // These three are references to the caller's objects, which have to outlive the run.
  StillVideo& video_;
  const std::atomic<bool>& cancel_;
  const std::function<void(double)>& progress_;
  lumt::InputContextHolder in_;
  AVStream* in_st_ = nullptr;
  int index_ = -1;
  int rate_ = 0;
  bool lpcm_ = false;  // the samples are decoded and encoded again (LPCM or AC3)
  bool ac3_ = false;
  int64_t input_size_ = 0;
  lumt::CodecContextHolder decoder_, encoder_;
  lumt::FifoHolder fifo_;
  SwrHolder swr_;
  lumt::FrameHolder enc_frame_;
  lumt::FrameHolder converted_;  // the converter's output, before the queue
  lumt::FrameHolder decoded_;
  lumt::PacketHolder packet_;
  lumt::OutputContextHolder out_;
  AVStream* vst_ = nullptr;
  AVStream* ast_ = nullptr;
  // Also where the next copied packet starts, and the measure for the title's length and its
  // number of video frames.
  long long samples_ = 0;  // audio written, in samples
  // Runs ahead of samples_ while the encoder holds samples back; AC3 uses it as well.
  long long encoded_ = 0;  // samples sent to the LPCM encoder
  long long frames_ = 0;   // video frames written
  bool cancelled_ = false;
  std::string error_;
};

}  // namespace

TitleResult write_title(StillVideo& video, const TitleRequest& request,
                        const std::atomic<bool>& cancel,
                        const std::function<void(double fraction)>& progress) {
  // Each title gets a new TitleMux, since its counters and error start from zero. The video
  // outlives it, so groups coded for one title serve the next.
  TitleMux mux(video, cancel, progress);
  return mux.run(request);
}

}  // namespace lumauth
