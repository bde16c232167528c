#pragma once
// A discWelder disc as a DVD-Audio image: the audio zone (AUDIO_TS) from
// the project's MLP tracks, an empty VIDEO_TS, ISO 9660 with UDF, and the
// zone's files laid out one after another in the order players read them.
#include "disc_image.h"

namespace lumauth {

ImageResult make_dvd_audio_image(const AuthoringDisc& disc, const ImageRun& run);

}  // namespace lumauth
