#pragma once
#include "common/audio_format.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace lumt {

// Where converted samples go: one encoded file, or one file per channel.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // The format the sink takes its frames in.
  virtual const AudioFormat& input_format() const = 0;
  virtual void write(const AVFrame* frame) = 0;
  // Drains encoders and closes the files.
  virtual void finish() = 0;
};

}  // namespace lumt
