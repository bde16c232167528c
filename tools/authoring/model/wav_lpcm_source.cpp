/*
 * Reads a WAV file packet by packet and hands out its samples as DVD-Audio LPCM units. open()
 * comes first, then next() until it returns false; error() then tells a failure from the plain
 * end. samples_ sits between the two sides, because packets and units differ in size.
 */
#include "wav_lpcm_source.h"

#include <QFileInfo>

#include "av_objects.h"
#include "core/encoding.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace lumauth {

WavLpcmSource::WavLpcmSource(const QString& path) : path_(path) {}
WavLpcmSource::~WavLpcmSource() = default;

// Keeps the first reason, and returns false so that callers can fail and return in one statement.
bool WavLpcmSource::fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

bool WavLpcmSource::open() {
  size_ = QFileInfo(path_).size();
  input_ = open_media(lum::utf8_to_gbk(path_.toStdString()));
  if (!input_) return fail("无法读取WAV文件，文件已损坏或不是音频");
  stream_index_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream_index_ < 0) return fail("WAV文件里没有音频");
  const AVCodecParameters* par = input_->streams[stream_index_]->codecpar;
  const int bits = par->codec_id == AV_CODEC_ID_PCM_S16LE ? 16 : par->codec_id == AV_CODEC_ID_PCM_S24LE ? 24 : 0;
  if (!bits) return fail("不是16或24位整数的WAV音频，DVD-Audio的LPCM放不下（不会重新编码）");
  const uint64_t mask = par->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? par->ch_layout.u.mask : 0;
  std::string refusal;
  if (!lpcm_format_for(par->sample_rate, bits, par->ch_layout.nb_channels, mask, format_, refusal))
    return fail(refusal);
  packet_.reset(av_packet_alloc());
  return packet_ != nullptr || fail("内存不足");
}

AobStream WavLpcmSource::stream() const {
  return {kLpcmSubstream, format_.header_fields(), format_.group_bytes(), false};
}

// More samples from the next packet of the track; false at its end.
bool WavLpcmSource::read_more() {
  while (!ended_) {
    const int rc = av_read_frame(input_.get(), packet_.get());
    // The end of the file sets no error, unlike the failure below; both stop further reading.
    if (rc == AVERROR_EOF) return ended_ = true, false;
    if (rc < 0) return ended_ = true, fail("读取WAV文件出错：" + av_error_text(rc));
    const bool ours = packet_->stream_index == stream_index_;
    if (ours) {
      samples_.append(reinterpret_cast<const char*>(packet_->data), static_cast<size_t>(packet_->size));
      position_ += packet_->size;
    }
    av_packet_unref(packet_.get());
    if (ours) return true;
  }
  return false;
}

bool WavLpcmSource::next(std::string_view& unit, int& samples) {
  if (!error_.empty()) return false;
  const size_t frame = static_cast<size_t>(format_.frame_bytes());
  const size_t wanted = frame * static_cast<size_t>(format_.samples_per_unit());
  // Ends when a whole unit is buffered or nothing more can be read.
  while (samples_.size() < wanted && read_more()) {
  }
  if (!error_.empty()) return false;
  // A cut-off last frame is not a sample.
  if (ended_) samples_.resize(samples_.size() - samples_.size() % frame);
  size_t take = std::min(samples_.size(), wanted);
  if (take == 0) return false;
  samples = static_cast<int>(take / frame);
  // The count was taken before this, so it leaves the silent frame out: 15 frames left give a unit
  // of 16 and samples of 15.
  if (samples % 2) samples_.insert(take, frame, '\0'), take += frame;
  unit_.clear();
  if (keep_samples_) raw_.assign(samples_, 0, take);
  // A group covers two frames, hence the step and the need for an even count.
  for (size_t at = 0; at < take; at += 2 * frame) append_lpcm_group(format_, samples_.data() + at, unit_);
  samples_.erase(0, take);
  // A view into unit_, valid only until the next call.
  unit = unit_;
  return true;
}

}  // namespace lumauth
