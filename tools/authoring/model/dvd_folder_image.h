#pragma once
// A DVD's folders as they go into its image: VIDEO_TS's files in the order
// players read them, copied into the image one after another.
#include <QString>
#include <atomic>
#include <string>
#include <vector>

#include "disc_image.h"
#include "iso/image_tree.h"

namespace lumauth {

namespace iso {
class ImageWriter;
}

inline constexpr const char* kVideoZoneFolder = "VIDEO_TS";

// The files of the VIDEO_TS folder `folder`: the manager, its menu, its
// copy, then per title set its information, menu, titles and copy.
std::vector<std::string> video_zone_files(const QString& folder);

// A DVD image's plan: AUDIO_TS with `audio`, VIDEO_TS with `video`.
iso::ImageTree dvd_image_plan(const std::vector<std::string>& audio, const std::vector<std::string>& video);

// `files` of the VIDEO_TS folder `folder` into the image, in order, the
// bar's current stage following their bytes.
ImageResult copy_video_zone(iso::ImageWriter& image, const QString& folder, const std::vector<std::string>& files,
                            const std::atomic<bool>& cancel, Progress& progress);

// The DVD-Video image of `root` (its VIDEO_TS, and AUDIO_TS empty) as
// `iso`, the bar's `progress` running to its end as the files go in.
ImageResult write_dvd_video_image(const QString& root, const QString& iso, const std::string& volume,
                                  const std::atomic<bool>& cancel, Progress& progress);

}  // namespace lumauth
