#pragma once
#include <vector>

#include "common/audio_format.h"
#include "common/av_holders.h"

namespace lumt {

// Remixes, resamples and converts sample format in one pass (libswresample).
// `matrix`, when given, holds out-channels rows of in-channels gains.
class SampleConverter {
 public:
  SampleConverter(const AudioFormat& in, const AudioFormat& out, const std::vector<double>& matrix = {});
  SampleConverter(const SampleConverter&) = delete;
  SampleConverter& operator=(const SampleConverter&) = delete;

  // Converts `in`; the returned frame stays valid until the next call.
  const AVFrame* convert(const AVFrame* in);
  // Whatever the resampler still holds; empty frame (0 samples) when done.
  const AVFrame* flush();

 private:
  const AVFrame* run(const uint8_t** data, int count);
  ResamplerHolder swr_;
  AudioFormat out_;
  FrameHolder frame_;
};

}  // namespace lumt
