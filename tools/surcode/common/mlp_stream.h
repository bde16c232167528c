#pragma once
// Lossless MLP for DVD-Audio with the speaker assignment SurCode MLP is
// given: 1 L R, 4 L R LFE, 3 L R Ls Rs, 6 L R LFE Ls Rs, 9 L R C Ls Rs,
// 17 L R C LFE Ls Rs (channels stored in that order).
#include <cstdint>
#include <string>

#include "surcode/common/channel_files.h"
#include "surcode/common/encode_progress.h"

namespace lumt::surcode {

// True for an assignment this encoder writes.
bool is_supported_assignment(int code);
// The speakers an assignment carries, in stream order.
std::vector<int> assignment_speakers(int code);

// Rewrites the assignment of an MLP major sync at `sync` (28 bytes, starting
// with F8 72 6F BB) and its check word. False when the block is no intact
// MLP major sync.
bool set_major_sync_assignment(uint8_t* sync, int code);

// Encodes `input` (whose speakers must be exactly those of `code`) into
// `output` (UTF-8). Fails (ToolFailure) with a message for the window.
void encode_mlp(ChannelFiles& input, int code, const std::string& output, EncodeProgress& progress);

}  // namespace lumt::surcode
