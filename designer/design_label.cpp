/*
 * Builds the three starting labels through made(), which turns their UTF-8 texts into GBK, and
 * converts font sizes and colours.
 */
#include "designer/design_label.h"

#include <cmath>

#include "core/encoding.h"

namespace lum {

namespace {

// One label of the window's design; all three are bold and centred.
struct InitialLabel {
  // DesignerModel does not keep this number: its add_label() gives the label a new one.
  int id;
  const char* caption;  // UTF-8
  int left, top, width, height;
  const char* face;     // UTF-8
  int points;
  uint32_t color;
};

DesignLabel made(const InitialLabel& i, std::string tag) {
  DesignLabel l;
  l.id = i.id;
  l.caption = G(i.caption);
  l.left = i.left, l.top = i.top, l.width = i.width, l.height = i.height;
  l.font_face = G(i.face);
  l.font_size = i.points;
  l.bold = true;
  l.color = i.color;
  l.alignment = static_cast<int>(LabelAlignment::Centre);
  l.tag = std::move(tag);
  return l;
}

}  // namespace

const std::string& album_tag() {
  // Converted once, on the first call; later calls return a reference to the same string.
  static const std::string t = G("专辑");
  return t;
}
const std::string& track_tag() {
  static const std::string t = G("曲目");
  return t;
}

DesignLabel initial_album_label() {
  return made({1, "输入专辑名称", 0, 10, 720, 46, "华文楷体", 24, 0x000000}, album_tag());
}

DesignLabel initial_track_label() {
  return made({2, "曲目名称", 0, 128, 720, 56, "楷体", 38, 0xFFFFFF}, track_tag());
}

// The windows' own face stands for the system's default one.
DesignLabel initial_base_label() { return made({3, "", 24, 80, 2, 2, "宋体", 14, 0x000000}, {}); }

// A point is 1/72 inch, so 10 points give 13.33 pixels, rounded to 13.
int pixel_height_of(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

// Red goes to the lowest byte: 0x5830E0 becomes 88 + 256 * 48 + 65536 * 224 = 14692440.
uint32_t color_number(uint32_t rgb) {
  uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r + 256 * g + 65536 * b;
}

// The inverse of color_number(); bits above the lower 24 are dropped.
uint32_t rgb_of_color_number(uint32_t number) {
  uint32_t r = number & 0xFF, g = (number >> 8) & 0xFF, b = (number >> 16) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

}  // namespace lum
