#include "designer/design_label.h"

#include <cmath>

#include "core/encoding.h"

namespace lum {

const std::string& album_tag() {
  static const std::string t = G("专辑");
  return t;
}
const std::string& track_tag() {
  static const std::string t = G("曲目");
  return t;
}

DesignLabel initial_album_label() {
  DesignLabel l;
  l.id = 1;
  l.caption = G("输入专辑名称");
  l.left = 0, l.top = 10, l.width = 720, l.height = 46;
  l.font_face = G("华文楷体");
  l.font_size = 24;
  l.bold = true;
  l.color = 0x000000;
  l.alignment = static_cast<int>(LabelAlignment::Centre);
  l.tag = album_tag();
  return l;
}

DesignLabel initial_track_label() {
  DesignLabel l;
  l.id = 2;
  l.caption = G("曲目名称");
  l.left = 0, l.top = 128, l.width = 720, l.height = 56;
  l.font_face = G("楷体");
  l.font_size = 38;
  l.bold = true;
  l.color = 0xFFFFFF;
  l.alignment = static_cast<int>(LabelAlignment::Centre);
  l.tag = track_tag();
  return l;
}

DesignLabel initial_base_label() {
  DesignLabel l;
  l.id = 3;
  l.left = 24, l.top = 80, l.width = 2, l.height = 2;
  // The windows' own face stands for the system's default one.
  l.font_face = G("宋体");
  l.font_size = 14;
  l.bold = true;
  l.color = 0x000000;
  l.alignment = static_cast<int>(LabelAlignment::Centre);
  return l;
}

int pixel_height_of(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

uint32_t color_number(uint32_t rgb) {
  uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r + 256 * g + 65536 * b;
}

uint32_t rgb_of_color_number(uint32_t number) {
  uint32_t r = number & 0xFF, g = (number >> 8) & 0xFF, b = (number >> 16) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

}  // namespace lum
