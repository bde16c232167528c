#pragma once
#include <string>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace lumt {

// Which naming scheme a per-channel file uses.
enum class SpeakerNaming {
  Eac3to,     // L, R, SL, SR, C, LFE
  Tranzcode,  // FL, FR, SL, SR, C, LFE
};

// The name of channel `index` of `layout` in the given scheme. Back
// surrounds take the side names when the layout has no side pair; other
// speakers keep FFmpeg's short name ("BC", "TFL"); a channel whose speaker
// is not known (a WAV without a channel mask and more than eight channels)
// is "CH" and its number from 1: "CH9".
std::string speaker_name(const AVChannelLayout& layout, int index, SpeakerNaming naming);

}  // namespace lumt
