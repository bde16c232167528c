#pragma once
// The last step before an image takes its name: the image played as a
// player plays it. Its DVD-Video zone: every menu button, every title's
// end, each title's audio against its track's. Its DVD-Audio zone: every
// track decoded from its sectors and compared with its source, every still
// decoded. A failed check leaves no image.
#include <QString>
#include <atomic>
#include <vector>

#include "audio_zone.h"
#include "authoring_disc.h"
#include "disc_image.h"
#include "dvd_video_check.h"
#include "image_steps.h"
#include "video_zone.h"

namespace lumauth {

// `iso` holds the video zone of `disc`, whose titles carry what `audio_of`
// says. The result holds the steps played, or names the failed ones.
ImageResult check_played(const QString& iso, const AuthoringDisc& disc, const VideoTitleAudioOf& audio_of,
                         const std::atomic<bool>& cancel, Progress& progress);

// `iso` holds a DVD-Audio zone of `tracks` (disc order) and, when
// `video_of` is given, a video zone of `disc` too: both are checked.
ImageResult check_played_dvd_audio(const QString& iso, const std::vector<AudioZoneTrack>& tracks,
                                   const AuthoringDisc& disc, const VideoTitleAudioOf* video_of,
                                   const std::atomic<bool>& cancel, Progress& progress);

// An image made before, checked on its own: its audio zone, when it has
// one, decoded whole track by track; its video zone, when it has one or no
// audio zone, walked through its menus.
DvdVideoCheck check_existing_image(const QString& image, const std::atomic<bool>& cancel);

}  // namespace lumauth
