#pragma once
// A picture a disc shows (a track's, the cover, a menu background), read
// by its content whatever its name says (a PNG named .jpg is a PNG), and
// only when it reads whole: a damaged, cut or unreadable file is no picture
// for the disc and is said to be none, never shown half or left out
// unsaid. A picture larger than the screen is read at a size the screen
// shows, so a large photograph costs no more than it needs.
#include <QImage>
#include <string>

namespace lumauth {

struct PictureRead {
  QImage image;         // null when it cannot be used
  std::string problem;  // UTF-8, why it cannot be used; empty when it can
};

// Reads the picture at `gbk_path`.
PictureRead read_picture(const std::string& gbk_path);

// Whether JPEG `bytes` hold the whole image: after the first scan's
// header comes the image's end marker (a cut file lacks it, and decoders
// fill what is missing with grey without failing).
bool jpeg_is_whole(const std::string& bytes);

}  // namespace lumauth
