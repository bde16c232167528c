#pragma once
// What a track must be to go onto a disc as it is, and when a disc is full.
#include <cstdint>
#include <string>

#include "disc/disc_choices.h"
#include "probe/stream_info.h"

namespace lum {

// The stream format a disc kind carries, as the probe reports it: "dts",
// "mlp", "wav" or "ac3".
std::string disc_format_word(DiscKind kind);

// Surround discs take 5 channels or more, stereo discs 2 or fewer, mixed
// discs any number.
bool meets_channel_rule(SoundType sound, double channels);

// True when the probed stream can be copied onto the disc unchanged: the
// kind's format, the channel rule, and the bit and sample rates the kind
// needs (DTS 1510 kbps at 48 kHz, AC3 448 kbps at 48 kHz, WAV at 48 kHz or
// more).
bool meets_disc_format(DiscKind kind, SoundType sound, const StreamInfo& info);

// The running total of the track copies in GB of 2^30 bytes, rounded to
// three decimals, as admission holds it.
float total_gigabytes(int64_t bytes);
// True once the total has reached the capacity's limit.
bool disc_is_full(DiscCapacity capacity, float total_gb);
// A paragraph for the completion message when the copies hold more than
// the disc does (GBK, starting with a blank line); empty when they fit.
std::string over_capacity_note(DiscCapacity capacity, int64_t total_bytes);

}  // namespace lum
