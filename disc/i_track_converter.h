#pragma once
#include <string>

#include "core/i_tool_runner.h"
#include "disc/disc_choices.h"

namespace lum {

// One music file to bring into a disc's track format, as its probes found it.
struct DiscConversion {
  std::string source;
  int number;               // names its files, unique among the conversions alive at once
  TargetId target;          // the disc kind's track target
  bool is_dtswav;           // a DTS stream in a WAV, decoded first
  long long sample_rate_hz;
  int channels;             // 5.1 counts as 5
  SoundType sound;          // a stereo disc downmixes three channels or more
};

// Brings a music file into a disc's track format (see convert_track_for_disc),
// with the tools of `runner`.
class ITrackConverter {
 public:
  virtual ~ITrackConverter() = default;
  // The converted file, or the empty text when the conversion failed.
  virtual std::string convert(IToolRunner& runner, const DiscConversion& conversion) = 0;
};

}  // namespace lum
