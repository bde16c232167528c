#pragma once
#include <span>

namespace lum {

// The tool archive Encoder.zip, built from our tool stand-ins at build time.
std::span<const unsigned char> encoder_archive();

}  // namespace lum
