#pragma once
#include <QIcon>

namespace lum {

// The toolbar's pictures, drawn by the program (32 x 32), by button from
// left to right: tidy, convert, disc, detect, extract, settings, download,
// upgrade, help, web site, exit.
enum class ToolbarPicture {
  Tidy, Convert, Disc, Detect, Extract, Settings, Download, Upgrade, Help, Website, Exit
};
QIcon toolbar_icon(ToolbarPicture picture);

}  // namespace lum
