#pragma once
#include <QImage>

namespace lum {

// The background the single-background mode starts with: an abstract blue
// gradient of 720 by 540 pixels, drawn by the program.
QImage default_background();

}  // namespace lum
