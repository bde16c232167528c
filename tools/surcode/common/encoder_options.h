#pragma once
// The options a SurCode application reads from the registry store when it
// starts: per-speaker input files (WAVEFILE1..6), the output (WAVEFILE7)
// and, for MLP, the channel assignment (CURRENTASSIGNMENT).
#include <array>
#include <string>

#include "surcode/common/channel_files.h"

namespace lum {
class RegistryStore;
}

namespace lumt::surcode {

inline constexpr const char* kDtsOptionsKey =
    "Software\\Minnetonka Audio Software\\Surcode CD Pro DTS\\OPTIONS";
inline constexpr const char* kMlpOptionsKey =
    "Software\\Minnetonka Audio Software\\Surcode MLP\\OPTIONS";

struct EncoderOptions {
  std::array<std::string, kSpeakers> channels;  // UTF-8 paths, empty when absent
  std::string output;                           // UTF-8
  int assignment = -1;                          // -1 when not set
};

// Reads the current user's options under `key` (default view).
EncoderOptions read_encoder_options(lum::RegistryStore& store, const std::string& key);

}  // namespace lumt::surcode
