#pragma once
// The last step before an image takes its name: its DVD-Video zone played
// as a player plays it (every menu button, every title's end, each title's
// audio against its track's). A failed check leaves no image.
#include <QString>
#include <atomic>
#include <vector>

#include "authoring_disc.h"
#include "disc_image.h"
#include "image_steps.h"
#include "video_zone.h"

namespace lumauth {

// `iso` holds the video zone of `disc`, whose titles carry what `audio_of`
// says. The result holds the steps played, or names the failed ones.
ImageResult check_played(const QString& iso, const AuthoringDisc& disc, const VideoTitleAudioOf& audio_of,
                         const std::atomic<bool>& cancel, Progress& progress);

}  // namespace lumauth
