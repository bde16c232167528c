#pragma once
// What the probes learn about the audio stream of one music file. Every field
// is a GBK text in the normalised form of the tool's report (no blanks, lower
// case, half width); empty when unknown.
#include <array>
#include <string>

namespace lum {

struct StreamInfo {
  std::string format;    // wav, dts, ac3, ...
  std::string channels;  // 2.0, 5.1
  std::string duration;  // 0:03:45
  std::string bits;      // 16, 24
  std::string kbps;      // 1411, 448
  std::string khz;       // 44.1, 48

  // The six fields in the order of the music-list columns 4 to 9.
  std::array<const std::string*, 6> fields() const {
    return {&format, &channels, &duration, &bits, &kbps, &khz};
  }
};

// The leading decimal number of `channels`: "5.1" gives 5.1, "" gives 0.
double channel_count_of(const StreamInfo& info);
// The number of speakers: "5.1" gives 6, "2.0" 2, "7.1" 8.
int speaker_count_of(const StreamInfo& info);
// The leading decimal number of `khz` times 1000, truncated: "44.1" gives 44100;
// 0 for a rate no audio has (negative, beyond 10 MHz, "1e400").
long long sample_rate_hz_of(const StreamInfo& info);

// Channel counts and rates come from reports as decimals; these are the
// comparisons every caller makes.
bool is_two_channels(double count);
bool is_more_than_two_channels(double count);

}  // namespace lum
