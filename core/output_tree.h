#pragma once
// The output folder's fourteen subfolders, named here and nowhere else: the
// three of the program's own work and one per conversion target (the
// targets' table points at these names). Names are UTF-8 and end with "/".
#include <array>
#include <string>

namespace lum::output_tree {

inline constexpr const char* kChannelTracks = "音轨/";  // per-channel and extracted tracks, encoder intermediates
inline constexpr const char* kBackgrounds = "背景/";  // pictures made by the designer
inline constexpr const char* kDiscs = "光盘/";        // disc folders
inline constexpr const char* kDtsDvd = "DTS(DVD)/";
inline constexpr const char* kDtsCd = "DTS(CD)/";
inline constexpr const char* kMlp = "MLP(DVD-Audio)/";
inline constexpr const char* kWavCd = "WAV(CD)/";
inline constexpr const char* kWavDvd = "WAV(DVD)/";
inline constexpr const char* kAc3 = "AC3(DVD)/";
inline constexpr const char* kFlac = "FLAC/";
inline constexpr const char* kM4a = "M4A/";
inline constexpr const char* kPcm = "PCM/";
inline constexpr const char* kMp3 = "MP3/";
inline constexpr const char* kApe = "APE/";

// In the order they are made.
inline constexpr std::array<const char*, 14> kAll = {
    kChannelTracks, kBackgrounds, kDiscs, kDtsDvd, kDtsCd, kMlp, kWavCd,
    kWavDvd, kAc3,         kFlac,  kM4a,    kPcm,   kMp3, kApe};

// output_root + the subfolder's name (GBK), ending with "/".
std::string folder(const std::string& output_root, const char* name);

}  // namespace lum::output_tree
