#include "resources/encoder_archive.h"

// Encoder.zip is built from the tool stand-ins in tools/ at build time and
// assembled straight into read-only data.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl lum_encoder_archive_begin\n"
    ".hidden lum_encoder_archive_begin\n"
    "lum_encoder_archive_begin:\n"
    ".incbin \"" LUMAREST_TOOL_ARCHIVE "\"\n"
    ".globl lum_encoder_archive_end\n"
    ".hidden lum_encoder_archive_end\n"
    "lum_encoder_archive_end:\n"
    ".previous\n");

extern "C" const unsigned char lum_encoder_archive_begin[];
extern "C" const unsigned char lum_encoder_archive_end[];

namespace lum {

std::span<const unsigned char> encoder_archive() {
  return {lum_encoder_archive_begin, lum_encoder_archive_end};
}

}  // namespace lum
