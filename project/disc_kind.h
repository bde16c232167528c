#pragma once
// The four disc kinds as data: what each one means for titles, badges, the
// authoring application, the project file and the tracks. The disc window,
// disc making and the authoring stand-ins all read this one table.
#include <array>
#include <cstddef>

#include "core/app_kind.h"
#include "core/target_id.h"

namespace lum {

// Position of the item in "光碟选择" plus one.
enum class DiscKind : int { DtsAudioDvd = 1, DvdAudio = 2, AudioDvd = 3, Ac3AudioDvd = 4 };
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

}  // namespace lum
