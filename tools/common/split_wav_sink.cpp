/*
 * Takes planar frames and writes each plane to a mono WAV of its own. The constructor opens one
 * encoder per channel in layout order, write() copies each plane into a mono frame for its file,
 * and finish() ends the files in turn. The position in files_ is the plane number, so that order
 * must not change.
 */
#include "common/split_wav_sink.h"

#include <cstring>
#include <set>

#include "common/tool_failure.h"

namespace lumt {

SplitWavSink::SplitWavSink(const std::string& stem, const std::string& separator, SpeakerNaming naming,
                           const AVChannelLayout& layout, int sample_rate, int bits, double seconds,
                           OutputGuard& guard)
    : format_(layout, sample_rate, bits > 16 ? AV_SAMPLE_FMT_S32P : AV_SAMPLE_FMT_S16P) {
  std::set<std::string> names;
  for (int i = 0; i < layout.nb_channels; ++i) {
    const std::string name = speaker_name(layout, i, naming);
    // Two channels with the same name would share one path, so the run stops before the second
    // file is staged.
    if (!names.insert(name).second) fail("two channels of the input are both " + name);
    std::string path = stem + separator + name + ".wav";
    EncodingSpec spec;
    spec.muxer = "wav";
    spec.encoder = bits > 16 ? "pcm_s24le" : "pcm_s16le";
    av_channel_layout_from_mask(&spec.layout, AV_CH_LAYOUT_MONO);
    spec.sample_rate = sample_rate;
    spec.bits = bits;
    spec.expected_bytes = seconds * sample_rate * (bits / 8);
    files_.push_back(std::make_unique<EncodedFileSink>(guard.stage(path), spec));
  }
  mono_ = new_frame();
}

void SplitWavSink::write(const AVFrame* frame) {
  if (frame->nb_samples <= 0) return;
  // With a single channel, packed and planar samples are laid out alike, so a plane can be copied
  // as it is.
  const AVSampleFormat packed = av_get_packed_sample_fmt(format_.sample_format);
  const int bytes = av_get_bytes_per_sample(packed);
  for (size_t ch = 0; ch < files_.size(); ++ch) {
    av_frame_unref(mono_.get());
    mono_->nb_samples = frame->nb_samples;
    mono_->format = packed;
    mono_->sample_rate = format_.sample_rate;
    av_channel_layout_default(&mono_->ch_layout, 1);
    check_av(av_frame_get_buffer(mono_.get(), 0), "out of memory");
    std::memcpy(mono_->data[0], frame->extended_data[ch], size_t(frame->nb_samples) * bytes);
    files_[ch]->write(mono_.get());
  }
}

void SplitWavSink::finish() {
  for (auto& f : files_) f->finish();
}

}  // namespace lumt
