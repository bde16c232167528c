#pragma once
// What the style controls show, free of widgets: the items of the font boxes
// and the current choice of every control. The style panel shows this; its
// handlers write each change to the selected label at once.
#include <cstdint>
#include <string>
#include <vector>

#include "designer/design_label.h"

namespace lum {

struct StyleControls {
  std::vector<std::string> font_names;  // 字体名称
  std::vector<std::string> font_sizes;  // 字体大小: "18" to "100"
  int font_index = -1, size_index = -1;
  uint32_t color = 0;                   // 字体颜色
  bool bold = false, italic = false, underline = false;
  int effect = 0, alignment = 0;        // 字体效果, 字体位置
  std::string caption;                  // 文字框
};

// The items of the size box: "18" to "100".
std::vector<std::string> font_size_items();
// The installed families without the vertical-writing ones ("@...").
std::vector<std::string> font_name_items(const std::vector<std::string>& installed);
// The effect and alignment boxes' items (GBK).
std::vector<std::string> effect_items();
std::vector<std::string> alignment_items();

// The controls set from a label: the first font item equal to its face and
// the first size item within 0.0000001 of its size are chosen (the choice
// stays when none matches); colour, checks, effect, alignment and caption
// are taken as they are.
void load_style_controls(StyleControls& c, const DesignLabel& label);

}  // namespace lum
