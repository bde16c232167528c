#pragma once
// What the disc window's option boxes hold at a given moment. Making a disc
// reads them once when it starts; the auto-convert switch is read again per
// track, so the window stays the source of truth for it.
#include "disc/disc_kind.h"

namespace lum {

struct DiscOptions {
  DiscKind kind = DiscKind::DtsAudioDvd;
  SoundType sound = SoundType::Surround;
  int picture_mode = 0;  // position in "换图模式", 0..4
  DiscCapacity capacity = DiscCapacity::Dvd5;
  bool auto_convert = true;
};

}  // namespace lum
