#pragma once
// The four disc kinds as data: what each one means for titles, badges, the
// authoring application, the project file and the tracks. The disc window,
// disc making and the authoring stand-ins all read this one table.
#include <array>
#include <cstddef>

#include "core/target_id.h"
#include "project/authoring_program.h"

namespace lum {

// Position of the item in "光碟选择" plus one.
enum class DiscKind : int { DtsAudioDvd = 1, DvdAudio = 2, AudioDvd = 3, Ac3AudioDvd = 4 };

struct PictureSize {
  int width;
  int height;
};

// The stream a disc kind takes as it is, as the probe reports it; others are
// converted to its track target.
struct TrackInForm {
  const char* format;   // the probe's format word
  const char* kbps;     // nullptr: any
  const char* khz;      // nullptr: any
  bool at_least_48_khz;
};

struct DiscKindInfo {
  DiscKind kind;
  const char* item;                // UTF-8, the text in "光碟选择"
  const char* kind_name;           // UTF-8, in messages and the file filter
  const char* default_album_title; // UTF-8
  const char* player_note;         // UTF-8, the caption of "标签3"
  ProjectFamily family;            // the authoring program that opens its project
  TrackInForm in_form;             // what goes onto the disc as it is
  TargetId track_target;           // what tracks not already in form become
  const char* track_extension;     // of the track copies on the disc
  PictureSize badge;               // the player badge shown in "图片框3"

  const AuthoringProgram& program() const { return authoring_program(family); }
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
