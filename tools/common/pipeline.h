#pragma once
#include <functional>
#include <memory>

#include "common/audio_sink.h"
#include "common/audio_source.h"
#include "common/mix_options.h"

namespace lumt {

// What the first decoded frame says about the source.
struct SourceFormat {
  AudioFormat format;  // layout normalised to a known speaker order
  int bits = 0;        // bits the source really carries, 0 if unknown
  double seconds = 0;  // play time from the headers, 0 if unknown
};

using SinkFactory = std::function<std::unique_ptr<AudioSink>(const SourceFormat&)>;

// Decodes `source` frame by frame, reshapes it as `mix` asks, converts to
// what the sink built by `make_sink` takes, and writes it. Never holds more
// than a few frames, whatever the length of the source.
void run_pipeline(AudioSource& source, const MixOptions& mix, const SinkFactory& make_sink);

}  // namespace lumt
