#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/encoded_file_sink.h"
#include "common/output_guard.h"
#include "common/speaker_names.h"

namespace lumt {

// One mono WAV per channel: `stem` + separator + speaker name + ".wav".
class SplitWavSink : public AudioSink {
 public:
  SplitWavSink(const std::string& stem, const std::string& separator, SpeakerNaming naming,
               const AVChannelLayout& layout, int sample_rate, int bits, double seconds, OutputGuard& guard);

  const AudioFormat& input_format() const override { return format_; }
  void write(const AVFrame* frame) override;
  void finish() override;

 private:
  AudioFormat format_;  // planar: one plane per channel file
  std::vector<std::unique_ptr<EncodedFileSink>> files_;
  FrameHolder mono_;
};

}  // namespace lumt
