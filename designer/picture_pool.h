#pragma once
// The pool of track pictures: every picture file under a chosen folder, and
// the two ways a track gets its picture from it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_walker.h"

namespace lum {

// The picture patterns, in the order their files enter the pool.
extern const char* const kPicturePatterns[4];

// Every file under `folder` (subfolders included) matching "*.bmp", then
// "*.jpg", "*.gif", "*.jpge"; each file once, in the order found. `pump`
// keeps the window responsive during a long search.
std::vector<std::string> picture_pool(const std::string& folder, const WalkPump& pump);

// The file name without its last dot and what follows; empty for a name
// without a dot.
std::string picture_base_name(std::string_view path);

// The first pool entry whose base name equals the track's exactly; empty
// when none does (also when the track's name has no dot).
std::string find_track_picture(const std::vector<std::string>& pool, std::string_view track_path);

// A uniformly random entry of the pool; empty for an empty pool.
std::string pick_random_picture(const std::vector<std::string>& pool);

}  // namespace lum
