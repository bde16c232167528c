#pragma once
// What a track's audio file holds, and whether the disc can carry it as it
// is: a DVD-Video takes DTS and AC3 at 48 kHz and LPCM at 48 or 96 kHz (16
// or 24 bits, at most 6.144 Mbit/s); a DVD-Audio project takes MLP, and WAV
// as DVD-Audio LPCM (dvd_audio_lpcm.h). Nothing
// is ever re-encoded to make a file fit: a file that does not is refused
// with the reason.
#include <string>

#include "project/disc_kind.h"

namespace lumauth {

// How a title carries a track's audio: unchanged, as DVD LPCM, or encoded
// to AC3 (the DVD-Video zone of a DVD-Audio disc, whose MLP a DVD-Video
// cannot carry).
enum class AudioCarriage { Copy, Lpcm, Ac3 };

struct TrackAudio {
  bool readable = false;
  std::string format;      // "DTS", "AC3", "WAV", "MLP" ...
  int sample_rate = 0;
  int channels = 0;
  int bits = 0;            // PCM, and MLP as it decodes
  long long bit_rate = 0;  // bits per second, 0 when unknown
  std::string layout;      // "5.1(side)", "stereo" ...
  double seconds = 0;      // play time (0 when skipped)
  std::string refusal;     // UTF-8; empty when the disc can carry it
  AudioCarriage carriage = AudioCarriage::Copy;
  bool fits() const { return readable && refusal.empty(); }
};

// Whether the play time is found: a raw stream's is counted over its first
// megabytes, which judging whether a disc can carry it does not need.
enum class PlayTime { Measured, Skipped };

// Reads the file's first audio stream (GBK path) and judges it for `kind`.
TrackAudio inspect_track_audio(const std::string& path, lum::DiscKind kind,
                               PlayTime play_time = PlayTime::Measured);

// "1:02:03" or "4:05".
std::string play_time_text(double seconds);

}  // namespace lumauth
