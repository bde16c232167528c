#pragma once
// DTS for music CDs: a DTS core stream at 44.1 kHz whose 1792-byte frames
// of 512 samples fill the CD rate once packed into 14-bit words, carried in a
// 16-bit stereo 44.1 kHz WAV file that a CD player plays as it is.
#include <cstdint>
#include <string>
#include <vector>

#include "surcode/common/channel_files.h"
#include "surcode/common/encode_progress.h"

namespace lumt::surcode {

constexpr int kCdRate = 44100;
constexpr int kDtsCdFrameBytes = 1792;     // 512 samples: 1234.8 kbit/s
constexpr int64_t kDtsCdBitRate = 1234800;
constexpr int kDtsCdSlotBytes = 2048;      // one frame in 14-bit words: 512 stereo samples

// Packs a big-endian DTS bit stream into 16-bit little-endian words of 14
// bits each, sign-extended from bit 13 as such streams are.
std::vector<uint8_t> pack_14bit_words(const uint8_t* data, size_t bytes);

// Encodes the speakers of `input` (44.1 kHz) into `output` (UTF-8). Fails
// (ToolFailure) with a message for the window; a cancelled run writes nothing.
void encode_dts_cd(ChannelFiles& input, const std::string& output, EncodeProgress& progress);

}  // namespace lumt::surcode
