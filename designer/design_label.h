#pragma once
// A text label of the picture designer, as plain data: the canvas, the
// captures and the design files all work from this, the label widgets only
// show it. Texts are GBK.
#include <cstdint>
#include <string>

namespace lum {

enum class LabelEffect : int { Normal = 0, Sunken = 1, Raised = 2, Shadow = 3 };
enum class LabelAlignment : int { Left = 0, Centre = 1, Right = 2 };

struct DesignLabel {
  int id = 0;  // unique within one designer; 0 names no label
  std::string caption;
  int left = 0, top = 0, width = 0, height = 0;
  std::string font_face;
  int font_size = 14;   // points at 96 dots per inch
  int font_angle = 0;   // tenths of a degree, counter-clockwise
  bool bold = false, italic = false, underline = false;
  uint32_t color = 0;   // 0xRRGGBB
  int effect = 0;       // LabelEffect
  int alignment = 1;    // LabelAlignment
  std::string tag;      // "专辑" / "曲目" for the system labels, else empty
  bool visible = true;

  bool is_system() const { return !tag.empty(); }
  int right() const { return left + width; }
  int bottom() const { return top + height; }
};

// The tags that mark the two system labels (GBK).
const std::string& album_tag();
const std::string& track_tag();

// The three labels of the window's design: the album title, the track title
// and the 2 by 2 prototype that new labels are copied from.
DesignLabel initial_album_label();
DesignLabel initial_track_label();
DesignLabel initial_base_label();

// The font's character height in pixels for a size in points (96 dots per
// inch): 14 -> 19, 24 -> 32, 38 -> 51.
int pixel_height_of(int points);

// Colours as design files write them: red + 256 green + 65536 blue.
uint32_t color_number(uint32_t rgb);
uint32_t rgb_of_color_number(uint32_t number);

}  // namespace lum
