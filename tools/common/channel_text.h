#pragma once
#include <string>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace lumt {

// "2.0", "5.1", "7.1": full-range channels, a dot, LFE channels.
std::string channel_text(const AVChannelLayout& layout);

// A layout with a known speaker order: FFmpeg's default for the count when
// the file did not say which speakers it carries.
AVChannelLayout ordered_layout(const AVChannelLayout& layout);

// "44.1", "48", "22.05": the rate in kHz without trailing zeros.
std::string khz_text(int sample_rate);

// "H:MM:SS", to the nearest second.
std::string play_time_text(double seconds);

}  // namespace lumt
