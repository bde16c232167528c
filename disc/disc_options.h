#pragma once
// What the disc window's option boxes hold at a given moment. Making a disc
// reads them once when it starts; the auto-convert switch is read again per
// track, so the window stays the source of truth for it.
#include "designer/picture_mode.h"
#include "disc/disc_choices.h"

namespace lum {

struct DiscOptions {
  DiscKind kind = DiscKind::DtsAudioDvd;
  SoundType sound = SoundType::Surround;
  PictureMode picture_mode = PictureMode::NoBackground;
  DiscCapacity capacity = DiscCapacity::Dvd5;
  bool auto_convert = true;
};

}  // namespace lum
