/*
 * Reads the DVD-Audio zone of an image back and decodes it, giving one step per track and one for
 * the still pictures. check_dvd_audio takes the track list from the zone, then track_step pairs a
 * SourceFeed, which supplies the original's bytes, with a TrackCheck, which walks the track's
 * sectors. Pack payloads gather in a stream buffer, whole units or sample groups are taken from
 * its front, and what they give is compared with the feed in step. Only when the sectors run out
 * are leftovers, the source's end and the length judged.
 */
#include "dvd_audio_check.h"

#include <QFile>
#include <algorithm>
#include <memory>

#include "aob_source.h"
#include "core/encoding.h"
#include "common/ffmpeg_holders.h"
#include "dvd_audio_lpcm.h"
#include "dvd_audio_zone_read.h"
#include "image_files.h"
#include "wav_lpcm_source.h"

namespace lumauth {

namespace {

constexpr uint32_t kSectorsPerRead = 256;  // 512 KiB at a time
constexpr size_t kPackBytes = size_t(kSectorBytes);

// The high four bits of the code count steps of 4 bits above 16: 0 gives 16, 1 gives 20 and 2
// gives 24.
QString format_text(const AudioFormatRecord& f) {
  const int bits = 16 + 4 * (f.bits_code >> 4);
  return QString("%1 %2声道 %3kHz %4位")
      .arg(f.mlp ? "MLP" : "LPCM")
      .arg(assignment_channels(f.channel_assignment))
      .arg(sample_rate_of_code(f.rate_code >> 4) / 1000.0)
      .arg(bits);
}

// 125.3 seconds give 2 minutes and 5.3 seconds, padded to four characters: "2:05.3".
QString time_text(double seconds) {
  const int minutes = int(seconds / 60);
  return QString("%1:%2").arg(minutes).arg(seconds - 60 * minutes, 4, 'f', 1, QChar('0'));
}

// FFmpeg's MLP decoder, with its checks of every unit on.
class MlpDecoder {
 public:
  bool open() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MLP);
    ctx_.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    packet_.reset(av_packet_alloc());
    frame_.reset(av_frame_alloc());
    if (!ctx_ || !packet_ || !frame_) return false;
    // Set before avcodec_open2, so the decoder opens with the checks on; AV_EF_EXPLODE asks for an
    // error where a damaged unit might otherwise be passed over.
    ctx_->err_recognition = AV_EF_CRCCHECK | AV_EF_EXPLODE;
    return avcodec_open2(ctx_.get(), codec, nullptr) >= 0;
  }
  // False when the unit does not decode.
  bool unit(std::string_view u) {
    packet_->data = reinterpret_cast<uint8_t*>(const_cast<char*>(u.data()));
    packet_->size = int(u.size());
    const int sent = avcodec_send_packet(ctx_.get(), packet_.get());
    // The packet only borrows the caller's bytes, so the pointer is dropped before their buffer
    // can change.
    packet_->data = nullptr, packet_->size = 0;
    if (sent < 0) return false;
    // Takes out every frame that is ready, so that the decoder can accept the next unit and
    // samples_ keeps up with what was decoded.
    while (avcodec_receive_frame(ctx_.get(), frame_.get()) == 0) {
      samples_ += frame_->nb_samples;
      av_frame_unref(frame_.get());
    }
    return true;
  }
  int64_t samples() const { return samples_; }

 private:
  lumt::CodecContextHolder ctx_;
  lumt::PacketHolder packet_;
  lumt::FrameHolder frame_;
  int64_t samples_ = 0;
};

// What a track's source gives to compare with: an MLP file its access
// units, a WAV file its samples as it holds them.
class SourceFeed {
 public:
  explicit SourceFeed(const std::string& audio)
      : source_(aob_track_source(QString::fromStdString(lum::gbk_to_utf8(audio)))) {
    // Borrowed from source_, and null when the source is not a WAV; fill() picks its bytes by
    // this.
    wav_ = dynamic_cast<WavLpcmSource*>(source_.get());
    if (wav_) wav_->keep_samples();
    opened_ = source_->open();
  }
  bool opened() const { return opened_; }
  std::string error() const { return source_->error(); }
  // At least `bytes` bytes in pending(), unless the source ends first.
  bool fill(size_t bytes) {
    // Units are appended whole, so pending_ may hold more than was asked for; the surplus serves
    // the next comparison. False means the source ended or failed, which finish() tells apart
    // through error().
    while (pending_.size() < bytes) {
      std::string_view unit;
      int samples = 0;
      if (!source_->next(unit, samples)) return false;
      pending_.append(wav_ ? wav_->last_samples() : unit);
    }
    return true;
  }
  std::string& pending() { return pending_; }

 private:
  std::unique_ptr<AobTrackSource> source_;
  WavLpcmSource* wav_ = nullptr;
  bool opened_ = false;
  std::string pending_;
};

// One track read from its sectors and decoded, and compared with its
// source when there is one.
class TrackCheck {
 public:
  TrackCheck(const ZoneTrack& track, SourceFeed* source) : track_(track), source_(source) {}

  // Why the track fails, or empty when it plays as it should.
  QString run(AobSectors& aob, const std::atomic<bool>& cancel, const std::function<void(size_t)>& read) {
    const bool mlp = track_.format.mlp;
    // Prepares the one decoding path this track uses; the rate of an LPCM track is known only
    // after this.
    if (mlp ? !mlp_.open() : !lpcm_format_of(track_.format, lpcm_)) return "IFO里的音频格式读不懂";
    // last_sector is inclusive. Turning away a reversed range here also keeps the unsigned count
    // below from wrapping.
    if (track_.last_sector < track_.first_sector || track_.last_sector >= aob.sectors())
      return QString("扇区%1–%2超出了AOB").arg(track_.first_sector).arg(track_.last_sector);
    for (uint32_t s = track_.first_sector; s <= track_.last_sector && !cancel;) {
      // Sectors 100 to 700 are 601, read as 256, 256 and 89; a stop is noticed between these
      // reads.
      const uint32_t count = std::min(kSectorsPerRead, track_.last_sector - s + 1);
      const std::string bytes = aob.read(s, count);
      if (bytes.size() != size_t(count) * kPackBytes) return QString("第%1扇区读不出来").arg(s);
      for (uint32_t k = 0; k < count; ++k) {
        PackPayload p;
        const uint32_t sector = s + k;
        if (!pack_payload(std::string_view(bytes).substr(size_t(k) * kPackBytes, kPackBytes), p) ||
            p.stream != 0xBD)
          return QString("第%1扇区不是音频包").arg(sector);
        if (p.substream != (mlp ? 0xA1 : 0xA0)) return QString("第%1扇区的音频不是这首曲目的格式").arg(sector);
        // A track starts a pack of its own, at the time the title set gives it.
        if (sector == track_.first_sector && p.pts != int64_t(track_.first_pts))
          return QString("第%1扇区不是这首曲目的开头").arg(sector);
        // Units and sample groups may run across pack borders, so the incomplete tail waits in
        // stream_ for the next sector's bytes.
        stream_.append(p.bytes);
        const QString why = mlp ? take_units(sector) : take_samples(sector);
        if (!why.isEmpty()) return why;
      }
      read(bytes.size());
      s += count;
    }
    // A stopped check returns the same empty text as a passed one, so the caller has to look at
    // cancel itself.
    return cancel ? QString() : finish();
  }
  double seconds() const { return double(frames()) / rate(); }

 private:
  int rate() const { return track_.format.mlp ? sample_rate_of_code(track_.format.rate_code >> 4) : lpcm_.sample_rate; }
  int64_t frames() const { return track_.format.mlp ? mlp_.samples() : lpcm_frames_; }

  // The source's next `n` bytes equal `got`; false when they differ or it ends first.
  bool matches_source(std::string_view got) {
    // With no source there is nothing to compare and decoding alone decides. Matched bytes are
    // erased, so each call continues where the last one ended.
    if (!source_) return true;
    if (!source_->fill(got.size()) || std::string_view(source_->pending()).substr(0, got.size()) != got) return false;
    source_->pending().erase(0, got.size());
    return true;
  }

  // Whole access units from the stream read so far, each by the length its header gives.
  QString take_units(uint32_t sector) {
    size_t at = 0;
    while (stream_.size() - at >= 4) {
      // The length is the low 12 bits of the first two bytes, counted in 2-byte words: low bits
      // 0x12C are 300 words, or 600 bytes. A value under 4 bytes could not cover the header, and 0
      // would never move the loop on.
      const size_t length = (size_t(uint8_t(stream_[at]) & 0x0F) << 8 | uint8_t(stream_[at + 1])) * 2;
      if (length < 4) return QString("第%1扇区里的MLP访问单元已损坏").arg(sector);
      // The unit goes on in a later sector; it is kept whole and tried again when more bytes have
      // come.
      if (stream_.size() - at < length) break;
      const std::string_view unit = std::string_view(stream_).substr(at, length);
      if (!mlp_.unit(unit)) return QString("第%1扇区里的MLP访问单元解码失败").arg(sector);
      if (!matches_source(unit)) return QString("第%1扇区起与原音频不同").arg(sector);
      at += length;
    }
    stream_.erase(0, at);
    return {};
  }

  // Whole pairs of sample frames, decoded back to the WAV's order.
  QString take_samples(uint32_t sector) {
    const size_t group = size_t(lpcm_.group_bytes());
    size_t at = 0;
    decoded_.clear();
    // With groups of 12 bytes, 2000 buffered bytes give 166 groups, so 332 frames, and leave 8
    // bytes for the next sector.
    for (; stream_.size() - at >= group; at += group, lpcm_frames_ += 2) read_lpcm_group(lpcm_, stream_.data() + at, decoded_);
    stream_.erase(0, at);
    if (!matches_source(decoded_)) return QString("第%1扇区起解出的样本与原WAV不同").arg(sector);
    return {};
  }

  QString finish() {
    if (!stream_.empty()) return track_.format.mlp ? "最后一个MLP访问单元不完整" : "最后的样本不成对";
    // Every decoded byte has been matched by now, so one more byte from the source means the image
    // stops early. The request also lets a failing source set its error, which is why that is
    // tested afterwards.
    if (source_ && source_->fill(1)) return "比原音频短";
    if (source_ && !source_->error().empty()) return QString::fromStdString("原音频读不出来：" + source_->error());
    // The length the title set gives, within one unit of the decoded one
    // (an odd LPCM track's pairing frame, an MLP track's last unit).
    const double ticks = double(frames()) * 90000 / rate();
    // The tolerance is 160 frames in 90 kHz ticks: 300 at 48 kHz, 75 at 192 kHz. For 48000 frames
    // at 48 kHz, lengths from 89700 to 90300 pass.
    const double unit_ticks = 160.0 * 90000 / rate();
    if (frames() == 0 || std::abs(ticks - double(track_.pts_length)) > unit_ticks)
      return QString("解出%1，IFO里的长度是%2").arg(time_text(seconds())).arg(time_text(track_.pts_length / 90000.0));
    return {};
  }

  // Held by reference, so the zone's track list must outlive the check.
  const ZoneTrack& track_;
  // Not owned; null when the track is only decoded.
  SourceFeed* source_;
  MlpDecoder mlp_;
  LpcmFormat lpcm_;
  int64_t lpcm_frames_ = 0;
  std::string stream_;   // read and not yet decoded
  std::string decoded_;  // LPCM back in the WAV's order
};

// An original that cannot be opened fails this step without touching the image, and the caller
// goes on to the next track. The decoded time is asked for only after run() has succeeded, as it
// needs the rate and frame count run() sets up.
PlayedStep track_step(const ZoneTrack& t, size_t i, const CheckedTrackSource* source, AobSectors& aob,
                      const std::atomic<bool>& cancel, const std::function<void(size_t)>& read) {
  PlayedStep step;
  step.step = QString("DVD-Audio 第%1首").arg(i + 1);
  if (source && !source->name.empty()) step.step += QString::fromStdString("《" + source->name + "》");
  std::unique_ptr<SourceFeed> feed;
  if (source) {
    feed = std::make_unique<SourceFeed>(source->audio);
    if (!feed->opened()) {
      step.ok = false;
      step.outcome = QString::fromStdString("原音频读不出来：" + feed->error());
      return step;
    }
  }
  TrackCheck check(t, feed.get());
  const QString why = check.run(aob, cancel, read);
  step.ok = why.isEmpty();
  step.outcome = step.ok ? QString("%1，%2，%3")
                               .arg(format_text(t.format), time_text(check.seconds()),
                                    source ? "与原音频一致" : "完整解码，长度与IFO一致")
                         : QString("%1：%2").arg(format_text(t.format), why);
  return step;
}

// Every picture of AUDIO_SV.VOB through FFmpeg's MPEG-2 decoder.
PlayedStep stills_step(ImageFiles& files, int stills) {
  PlayedStep step{"DVD-Audio 静止画面", {}, false};
  const std::string name = "AUDIO_TS/AUDIO_SV.VOB";
  const int64_t size = files.size(name);
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO);
  lumt::CodecContextHolder ctx(codec ? avcodec_alloc_context3(codec) : nullptr);
  lumt::ParserHolder parser(av_parser_init(AV_CODEC_ID_MPEG2VIDEO));
  lumt::PacketHolder packet(av_packet_alloc());
  lumt::FrameHolder frame(av_frame_alloc());
  if (!ctx || !parser || !packet || !frame || avcodec_open2(ctx.get(), codec, nullptr) < 0) {
    step.outcome = "没有MPEG-2视频解码器";
    return step;
  }
  int decoded = 0, failed = 0;
  // A null packet tells the decoder that the stream has ended, and the loop then collects the
  // frames it still held.
  const auto decode = [&](AVPacket* p) {
    if (avcodec_send_packet(ctx.get(), p) < 0) ++failed;
    while (avcodec_receive_frame(ctx.get(), frame.get()) == 0) ++decoded, av_frame_unref(frame.get());
  };
  const auto parse = [&](const uint8_t* data, int bytes) {
    // Pack borders do not follow picture borders, so the parser joins the pieces and hands out a
    // picture once it is complete. Null data makes a single pass that flushes it.
    while (bytes > 0 || data == nullptr) {
      uint8_t* out = nullptr;
      int out_size = 0;
      const int used = av_parser_parse2(parser.get(), ctx.get(), &out, &out_size, data, bytes, AV_NOPTS_VALUE,
                                        AV_NOPTS_VALUE, 0);
      if (used < 0) return;
      data = data ? data + used : nullptr, bytes -= used;
      if (out_size > 0) packet->data = out, packet->size = out_size, decode(packet.get());
      // Stops after the flush, or when the parser neither took bytes nor gave a picture, which
      // would otherwise repeat forever.
      if (!data || (used == 0 && out_size == 0)) return;
    }
  };
  for (int64_t at = 0; at < size; at += int64_t(kSectorsPerRead) * kPackBytes) {
    const std::string bytes = files.read(name, at, size_t(kSectorsPerRead) * kPackBytes);
    for (size_t k = 0; k + kPackBytes <= bytes.size(); k += kPackBytes) {
      PackPayload p;
      // Packs of other streams are passed over here, unlike in a track's sectors, where they are
      // an error.
      if (pack_payload(std::string_view(bytes).substr(k, kPackBytes), p) && p.stream == 0xE0)
        parse(reinterpret_cast<const uint8_t*>(p.bytes.data()), int(p.bytes.size()));
    }
  }
  // The parser is flushed first because it may still hold the last picture; a decoder already told
  // of the end would refuse that packet.
  parse(nullptr, 0);
  decode(nullptr);
  // Fewer pictures than listed, or more, fail the step just as a refused packet does.
  step.ok = failed == 0 && decoded == stills;
  step.outcome = step.ok ? QString("%1幅都能解码").arg(stills)
                         : QString("列出%1幅，解出%2幅").arg(stills).arg(decoded);
  return step;
}

}  // namespace

DvdVideoCheck check_dvd_audio(const QString& image, const std::vector<CheckedTrackSource>& sources,
                              const std::atomic<bool>& cancel, const std::function<void(double)>& progress) {
  DvdVideoCheck check;
  ImageFiles files(image);
  if (!files.opened()) return check.error = "打不开镜像", check;
  const ZoneRead zone = read_audio_zone(files);
  if (!zone.error.empty()) return check.error = QString::fromStdString(zone.error), check;
  // Sources are paired with tracks by position, so the counts must agree; an empty list means
  // decoding without comparison.
  if (!sources.empty() && sources.size() != zone.tracks.size())
    return check.error = QString("DVD-Audio区有%1首曲目，光盘有%2首").arg(zone.tracks.size()).arg(sources.size()),
           check;
  AobSectors aob(files);
  double total = 0, done = 0;
  for (const ZoneTrack& t : zone.tracks) total += double(t.last_sector - t.first_sector + 1) * kPackBytes;
  // Progress counts the tracks' bytes only; the stills add nothing to it, and a track that fails
  // midway leaves its remainder uncounted.
  const auto read = [&](size_t bytes) {
    done += double(bytes);
    if (progress && total > 0) progress(std::min(1.0, done / total));
  };
  // A failed track does not end the loop, so the result tells of each track unless the run is
  // stopped.
  for (size_t i = 0; i < zone.tracks.size() && !cancel; ++i)
    check.steps.push_back(track_step(zone.tracks[i], i, sources.empty() ? nullptr : &sources[i], aob, cancel, read));
  if (zone.stills > 0 && !cancel) check.steps.push_back(stills_step(files, zone.stills));
  // Testing cancel here keeps a track cut short, whose step looks passed, from making the whole
  // check ok.
  check.ok = !cancel && std::all_of(check.steps.begin(), check.steps.end(), [](const PlayedStep& s) { return s.ok; });
  return check;
}

}  // namespace lumauth
