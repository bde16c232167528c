#pragma once
// A discWelder disc as a DVD-Audio image: the audio zone (AUDIO_TS) from
// the project's MLP and WAV tracks, a DVD-Video zone (VIDEO_TS) of the same
// tracks, ISO 9660 with UDF, and each zone's files laid out one after
// another in the order players read them.
#include "disc_image.h"

namespace lumauth {

ImageResult make_dvd_audio_image(const AuthoringDisc& disc, const ImageRun& run);
// The same image without the DVD-Video zone (VIDEO_TS empty) and without
// the check at the end: what writing the audio zone alone costs, for the
// benchmarks.
ImageResult make_dvd_audio_zone_image(const AuthoringDisc& disc, const ImageRun& run);
// The check of such an image (`run.image`) against the disc's tracks, as a
// made image is checked: what the check costs, for the benchmarks.
ImageResult check_dvd_audio_zone_image(const AuthoringDisc& disc, const ImageRun& run);

}  // namespace lumauth
