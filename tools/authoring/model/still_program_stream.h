#pragma once
// One still picture as a DVD program stream of its own: the picture coded
// as a single MPEG-2 I frame ending its sequence, so that a player shows it
// and holds it, in 2048-byte packs as FFmpeg's DVD muxer lays them out.
#include <QImage>
#include <string>

namespace lumauth {

struct StillStream {
  std::string bytes;  // whole sectors; empty on failure
  std::string error;  // UTF-8
};

StillStream still_program_stream(const QImage& picture);

}  // namespace lumauth
