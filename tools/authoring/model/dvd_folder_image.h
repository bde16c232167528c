#pragma once
// A DVD's folders as they go into its image: VIDEO_TS's files in the order
// players read them, copied into the image one after another.
#include <QString>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "disc_image.h"

namespace lumauth {

namespace iso {
class ImageWriter;
}

inline constexpr const char* kVideoZoneFolder = "VIDEO_TS";

// The files of the VIDEO_TS folder `folder`: the manager, its menu, its
// copy, then per title set its information, menu, titles and copy.
std::vector<std::string> video_zone_files(const QString& folder);

// Copies `names` from `folder` into the image's folder `image_folder`, in
// order; `copied(bytes so far)` tells the progress.
ImageResult copy_into_image(iso::ImageWriter& image, const QString& folder, const std::string& image_folder,
                            const std::vector<std::string>& names, const std::atomic<bool>& cancel,
                            const std::function<void(uint64_t)>& copied = {});

// The DVD-Video image of `root` (its VIDEO_TS, and AUDIO_TS empty) as
// `iso`, the bar's `progress` running to its end as the files go in.
ImageResult write_dvd_video_image(const QString& root, const QString& iso, const std::string& volume,
                                  const std::atomic<bool>& cancel, Progress& progress);

// The bytes of `names` in `folder`.
uint64_t bytes_of(const QString& folder, const std::vector<std::string>& names);

}  // namespace lumauth
