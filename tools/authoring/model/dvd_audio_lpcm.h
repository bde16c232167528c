#pragma once
// What DVD-Audio carries as LPCM, and how its samples lie in an AOB. A
// track is 16 or 24 bits at 44.1, 48, 88.2 or 96 kHz with 1 to 6 channels,
// or stereo at 176.4 or 192 kHz, within the disc's 9.6 Mbit/s. Its channels
// are two groups (front left and right, then the rest) named by a channel
// assignment, the same codes MLP uses. Samples go two sample frames at a
// time, in blocks of channels: each block the 16 high bits of every sample
// of both frames (frame by frame), then at 24 bits their low bytes in the
// same order. Which channels make a block is what the DVD-Audio reader
// library that rips commercial discs reads: at 16 bits up to five channels
// one block (plain big-endian samples); at 24 bits up to five channels
// the third channel on first, then the first two; six channels (both
// depths) the third and fourth, then the first, second, fifth and sixth.
#include <cstdint>
#include <string>

#include "dvd_audio_ifo.h"

namespace lumauth {

struct LpcmFormat {
  int sample_rate = 0;
  int bits = 0;       // 16 or 24
  int channels = 0;
  uint8_t channel_assignment = 0;
  int frame_bytes() const { return channels * bits / 8; }
  // Bytes of the two sample frames grouped together: a pack carries whole groups.
  int group_bytes() const { return 2 * frame_bytes(); }
  // Sample frames a PTS step (an access unit, as MLP's) covers.
  int samples_per_unit() const;
  AudioFormatRecord record() const;
  // The private header's fields after its unit pointer.
  std::string header_fields() const;
};

inline constexpr int64_t kMostLpcmBitRate = 9600000;

// The format of a track of `sample_rate`, `bits` and `channels` whose WAV
// names its speakers by `channel_mask` (WAVE_FORMAT_EXTENSIBLE bits; 0 when
// it names none). False, with the reason in `refusal` (UTF-8), when
// DVD-Audio cannot carry it as it is.
bool lpcm_format_for(int sample_rate, int bits, int channels, uint64_t channel_mask, LpcmFormat& format,
                     std::string& refusal);

// Two sample frames (`frames`, little-endian as WAV holds them, `format.bits`
// wide) in AOB order, appended to `out`.
void append_lpcm_group(const LpcmFormat& format, const char* frames, std::string& out);
// Two sample frames in AOB order (`format.group_bytes()` bytes at `chunk`)
// back to little-endian WAV order, appended to `out`.
void read_lpcm_group(const LpcmFormat& format, const char* chunk, std::string& out);
// The format a title set's record names for LPCM; false when the record
// is not one this program reads (its groups differ, or codes unknown).
bool lpcm_format_of(const AudioFormatRecord& record, LpcmFormat& format);

}  // namespace lumauth
