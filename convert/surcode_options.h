#pragma once
// What the program knows of the two SurCode encoders it drives: their window
// titles, where their options live in the registry, how their time displays
// read, and SurCode MLP's speaker assignment codes.
#include <array>
#include <string>

namespace lum {

inline constexpr const char* kDtsWindowTitle = "DTS Encoder";
inline constexpr const char* kMlpWindowTitle = "MLP Encoder";
// Under HKEY_CURRENT_USER.
inline constexpr const char* kDtsOptionsKey =
    "Software\\Minnetonka Audio Software\\Surcode CD Pro DTS\\OPTIONS";
inline constexpr const char* kMlpOptionsKey =
    "Software\\Minnetonka Audio Software\\Surcode MLP\\OPTIONS";

// "HH:MM:SS.cc": 11 bytes, ':' third and sixth, '.' ninth.
bool is_time_display(const std::string& text);
// A time display that is not all zeros: the total time of the encoding.
bool is_total_time(const std::string& text);
// The whole seconds a time display shows (0 when it is none).
long long time_display_seconds(const std::string& text);
// The same in hundredths of a second, for how far a display has counted.
long long time_display_centiseconds(const std::string& text);

// The speaker assignment for the channels present (L, R, SL, SR, C, LFE):
// 1 stereo, 4 stereo + LFE, 3 quad, 6 quad + LFE, 9 five without LFE, 17 all
// six; 0 for any other layout, which SurCode MLP is not asked to encode.
int mlp_assignment_code(const std::array<bool, 6>& present);

}  // namespace lum
