#pragma once
#include <string>

#include "core/i_tool_runner.h"
#include "disc/disc_choices.h"

namespace lum {

// Brings a music file into a disc's track format (see convert_track_for_disc),
// with the tools of `runner`; `number` names the conversion's files, unique
// among the conversions alive at the same time.
class ITrackConverter {
 public:
  virtual ~ITrackConverter() = default;
  // The converted file, or the empty text when the conversion failed.
  virtual std::string convert(IToolRunner& runner, int number, const std::string& source, TargetId target,
                              bool is_dtswav, long long sample_rate_hz, int channels,
                              SoundType sound) = 0;
};

}  // namespace lum
