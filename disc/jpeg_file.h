#pragma once
#include <string>

namespace lum {

// Converts a picture file (a canvas capture) into a baseline JPEG at
// `quality` (0..100), replacing `jpeg_path`. False when the picture cannot
// be read or the JPEG cannot be written.
bool save_as_jpeg(const std::string& picture_path, const std::string& jpeg_path, int quality);

}  // namespace lum
