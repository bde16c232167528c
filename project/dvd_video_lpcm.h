#pragma once
// What LPCM a DVD-Video title can carry: the one rule the disc maker admits
// Audio-DVD tracks by and the DVD-lab stand-in images them by.
namespace lum::dvd_video_lpcm {

// The most LPCM a DVD-Video player reads, in bits per second (all channels).
inline constexpr long long kMostBitRate = 6144000;
inline constexpr int kMostChannels = 8;

inline constexpr bool is_carried_rate(long long sample_rate_hz) {
  return sample_rate_hz == 48000 || sample_rate_hz == 96000;
}
// WAV sample sizes the DVD-lab stand-in packs (DVD's 20-bit form has no
// WAV of its own).
inline constexpr bool is_carried_bits(int bits) { return bits == 16 || bits == 24; }

inline constexpr long long bit_rate(long long sample_rate_hz, int channels, int bits) {
  return sample_rate_hz * channels * bits;
}

inline constexpr bool fits(long long sample_rate_hz, int channels, int bits) {
  return is_carried_rate(sample_rate_hz) && is_carried_bits(bits) && channels >= 1 &&
         channels <= kMostChannels && bit_rate(sample_rate_hz, channels, bits) <= kMostBitRate;
}

// Sample size a conversion for a DVD-Video title writes: 24 bits while they
// fit, else 16 (5.1 at 48 kHz: 6912 kbit/s in 24 bits, 4608 in 16).
inline constexpr int bits_to_write(long long sample_rate_hz, int channels) {
  return bit_rate(sample_rate_hz, channels, 24) <= kMostBitRate ? 24 : 16;
}

}  // namespace lum::dvd_video_lpcm
