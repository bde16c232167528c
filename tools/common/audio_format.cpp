/*
 * Gives each AudioFormat its own copy of the channel layout, which can own an allocated channel
 * map and so must not be copied bytewise.
 */
#include "common/audio_format.h"

namespace lumt {

AudioFormat::AudioFormat(const AVChannelLayout& l, int rate, AVSampleFormat fmt)
    : sample_rate(rate), sample_format(fmt) {
  av_channel_layout_copy(&layout, &l);
}

AudioFormat::AudioFormat(const AudioFormat& other)
    : sample_rate(other.sample_rate), sample_format(other.sample_format) {
  av_channel_layout_copy(&layout, &other.layout);
}

AudioFormat& AudioFormat::operator=(const AudioFormat& other) {
  // av_channel_layout_copy releases the destination first, so copying a layout onto itself would
  // destroy the source.
  if (this != &other) {
    av_channel_layout_copy(&layout, &other.layout);
    sample_rate = other.sample_rate;
    sample_format = other.sample_format;
  }
  return *this;
}

AudioFormat::~AudioFormat() { av_channel_layout_uninit(&layout); }

// A comparison error is negative, not 0, and so counts as a different format.
bool same_format(const AudioFormat& a, const AudioFormat& b) {
  return a.sample_rate == b.sample_rate && a.sample_format == b.sample_format &&
         av_channel_layout_compare(&a.layout, &b.layout) == 0;
}

}  // namespace lumt
