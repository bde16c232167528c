#pragma once

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

namespace lumt {

// The shape of a run of samples: layout, rate and sample format.
struct AudioFormat {
  AVChannelLayout layout{};
  int sample_rate = 0;
  AVSampleFormat sample_format = AV_SAMPLE_FMT_NONE;

  AudioFormat() = default;
  AudioFormat(const AVChannelLayout& l, int rate, AVSampleFormat fmt);
  AudioFormat(const AudioFormat& other);
  AudioFormat& operator=(const AudioFormat& other);
  ~AudioFormat();
};

bool same_format(const AudioFormat& a, const AudioFormat& b);

}  // namespace lumt
