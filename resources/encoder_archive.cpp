#include "resources/encoder_archive.h"

namespace lum {

// Placeholder until the tool archive is generated at build time.
std::span<const unsigned char> encoder_archive() { return {}; }

}  // namespace lum
