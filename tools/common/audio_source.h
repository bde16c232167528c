#pragma once

extern "C" {
#include <libavutil/frame.h>
}

namespace lumt {

// A stream of decoded audio frames.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Fills `frame` with the next decoded frame; false at the end of the
  // stream. Fails (ToolFailure) on corrupt or truncated input.
  virtual bool read(AVFrame* frame) = 0;
  // Bits per sample the source really carries (16, 24...), 0 if unknown.
  virtual int source_bits() const = 0;
  // Play time in seconds as the headers tell it, 0 if unknown.
  virtual double source_seconds() const = 0;
};

}  // namespace lumt
