#pragma once
// A track as a title set's AOBs take it: the stream its packs carry, its
// format record, and its access units in order with the sample frames each
// holds. An MLP file gives its units unchanged; a WAV file gives its
// samples as DVD-Audio LPCM, a unit of the same length as MLP's at a time.
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "aob_packer.h"
#include "dvd_audio_ifo.h"

namespace lumauth {

class AobTrackSource {
 public:
  virtual ~AobTrackSource() = default;
  // Reads the format; false, with error() saying why, when the track is
  // not one the disc can carry as it is.
  virtual bool open() = 0;
  virtual AobStream stream() const = 0;
  virtual AudioFormatRecord record() const = 0;
  virtual int sample_rate() const = 0;
  // The next unit, valid until the next call, and its sample frames. False
  // at the end (error() empty) or on damage (error() says what).
  virtual bool next(std::string_view& unit, int& samples) = 0;
  virtual const std::string& error() const = 0;
  // Bytes of the file, and read so far.
  virtual int64_t size() const = 0;
  virtual int64_t position() const = 0;
};

// The source for the file at `path`: LPCM for a WAV, MLP for anything else
// (which refuses what is not MLP).
std::unique_ptr<AobTrackSource> aob_track_source(const QString& path);

}  // namespace lumauth
