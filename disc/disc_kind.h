#pragma once
// The options of the disc window as data: the four disc kinds with what each
// one means for titles, badges, the authoring application and the tracks,
// the sound types, the capacities and the picture modes offered.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "convert/conversion_target.h"
#include "core/global_state.h"

namespace lum {

// Position of the item in "光碟选择" plus one.
enum class DiscKind : int { DtsAudioDvd = 1, DvdAudio = 2, AudioDvd = 3, Ac3AudioDvd = 4 };
// Position of the item in "声音类型选择" plus one.
enum class SoundType : int { Surround = 1, Stereo = 2, Mixed = 3 };
// Position of the item in "光碟容量选择" plus one.
enum class DiscCapacity : int { Dvd5 = 1, Dvd9 = 2 };

// The authoring application that opens a kind's project.
enum class ProjectFamily { DvdLab, DiscWelder };

struct PictureSize {
  int width;
  int height;
};

struct DiscKindInfo {
  DiscKind kind;
  const char* item;                // UTF-8, the text in "光碟选择"
  const char* kind_name;           // UTF-8, in messages and the file filter
  const char* default_album_title; // UTF-8
  const char* player_note;         // UTF-8, the caption of "标签3"
  ProjectFamily family;
  AppKind authoring_app;
  const char* project_extension;   // ".dal" or ".wld"
  TargetId track_target;           // what tracks not already in form become
  const char* track_extension;     // of the track copies on the disc
  PictureSize badge;               // the player badge shown in "图片框3"
};

inline constexpr int kDiscKindCount = 4;
inline constexpr PictureSize kBannerSize{720, 149};

const std::array<DiscKindInfo, kDiscKindCount>& disc_kinds();
// Nothing for a value outside 1..4.
const DiscKindInfo* disc_kind_info(int kind);
inline const DiscKindInfo& disc_kind_info(DiscKind kind) {
  return *disc_kind_info(static_cast<int>(kind));
}

// Item texts (UTF-8) of the other option boxes, in box order.
inline constexpr std::array<const char*, 3> kSoundTypeItems = {"环绕声碟片", "立体声碟片",
                                                              "混合声碟片"};
inline constexpr std::array<const char*, 2> kCapacityItems = {"DVD5", "DVD9"};
inline constexpr std::array<const char*, 5> kPictureModeItems = {
    "无背景图模式", "单一背景模式", "随机背景模式", "按曲目换背景", "按曲目换图片"};

// Admission stops when the running total of track sizes, in GB of 2^30
// bytes, reaches this: 4.1 for DVD5, 7.2 for DVD9.
double capacity_limit_gb(DiscCapacity capacity);
// What the disc really holds for files, in GiB: 4.38 for DVD5, 7.95 for
// DVD9. Admission may pass it (it ends after the track that reaches the
// limit above, whatever its size), so the user is warned.
double disc_holds_gib(DiscCapacity capacity);

// The album title a kind starts with, "5.1环绕声" ahead of it on a surround
// disc (GBK).
std::string default_album_title(DiscKind kind, SoundType sound);

}  // namespace lum
