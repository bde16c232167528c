/*
 * Builds the item lists of the style boxes and finds which items match a label. Loading searches
 * the lists already held in the controls, so these must be filled first.
 */
#include "designer/style_controls.h"

#include <cmath>

#include "core/encoding.h"
#include "core/gbk_text.h"

namespace lum {

std::vector<std::string> font_size_items() {
  std::vector<std::string> items;
  for (int n = 18; n <= 100; ++n) items.push_back(std::to_string(n));
  return items;
}

std::vector<std::string> font_name_items(const std::vector<std::string>& installed) {
  std::vector<std::string> names;
  // The empty test comes first so that n[0] is read only from a name that has a character; an
  // empty name is kept.
  for (const auto& n : installed)
    if (n.empty() || n[0] != '@') names.push_back(n);
  return names;
}

std::vector<std::string> effect_items() { return {G("通常"), G("凹入"), G("凸出"), G("阴影")}; }

std::vector<std::string> alignment_items() { return {G("左对齐"), G("居中"), G("右对齐")}; }

void load_style_controls(StyleControls& c, const DesignLabel& l) {
  for (size_t n = 0; n < c.font_names.size(); ++n)
    if (c.font_names[n] == l.font_face) {
      c.font_index = static_cast<int>(n);
      break;
    }
  // Items are text, so each is turned into a number before comparing: "24" matches a label size of
  // 24.0.
  for (size_t n = 0; n < c.font_sizes.size(); ++n)
    if (std::fabs(text::leading_number(c.font_sizes[n]) - l.font_size) <= 0.0000001) {
      c.size_index = static_cast<int>(n);
      break;
    }
  c.color = l.color;
  c.bold = l.bold, c.italic = l.italic, c.underline = l.underline;
  c.effect = l.effect, c.alignment = l.alignment;
  c.caption = l.caption;
}

}  // namespace lum
