#pragma once
#include <string>

#include "disc/disc_choices.h"

namespace lum {

// Brings a music file into a disc's track format (see convert_track_for_disc).
class ITrackConverter {
 public:
  virtual ~ITrackConverter() = default;
  // The converted file, or the empty text when the conversion failed.
  virtual std::string convert(const std::string& source, TargetId target,
                              bool is_dtswav, long long sample_rate_hz, int channels,
                              SoundType sound) = 0;
};

}  // namespace lum
