/*
 * Checks the lists offered by the style boxes and how a label's style is loaded into them. A face
 * or size that is not in its list leaves the earlier choice standing, so the loading test runs its
 * rows in order on one set of controls.
 */
#include "designer/style_controls.h"

#include <gtest/gtest.h>

#include "core/encoding.h"

namespace lum {
namespace {

TEST(StyleControls, ItemsOfTheBoxes) {
  auto sizes = font_size_items();
  // 18 to 100 inclusive makes 83 entries, so a size sits at index size - 18.
  ASSERT_EQ(sizes.size(), 83u);
  EXPECT_EQ(sizes.front(), "18");
  EXPECT_EQ(sizes.back(), "100");
  // Names that begin with "@" are dropped; an "@" further on does no harm.
  EXPECT_EQ(font_name_items({"@A", "B", "@", "C@"}), (std::vector<std::string>{"B", "C@"}));
  EXPECT_EQ(gbk_to_utf8(effect_items()[3]), "阴影");
  EXPECT_EQ(gbk_to_utf8(alignment_items()[2]), "右对齐");
}

TEST(StyleControls, LoadingMatchesFaceExactlyAndSizeByValue) {
  StyleControls c;
  c.font_names = {G("宋体"), "Arial", "arial", G("楷体")};
  c.font_sizes = font_size_items();
  // The size starts at 5 so that the first row, 24 - 18 = 6, has to change it. Rows two and three
  // then keep the 2 and the 0 set just before them.
  c.font_index = 0, c.size_index = 5;
  struct {
    const char* face;
    int size;
    int want_font, want_size;
  } cases[] = {
      {"arial", 24, 2, 6},
      {"ARIAL", 18, 2, 0},   // no face matches: the choice stays
      {"楷体", 14, 3, 0},    // no size matches: the choice stays
      {"Arial", 100, 1, 82},
  };
  for (const auto& k : cases) {
    DesignLabel l = initial_album_label();
    l.font_face = G(k.face);
    l.font_size = k.size;
    l.effect = 3, l.alignment = 2, l.underline = true, l.color = 0x123456;
    load_style_controls(c, l);
    EXPECT_EQ(c.font_index, k.want_font) << k.face;
    EXPECT_EQ(c.size_index, k.want_size) << k.size;
    EXPECT_EQ(c.effect, 3);
    EXPECT_EQ(c.alignment, 2);
    EXPECT_TRUE(c.underline && c.bold && !c.italic);
    EXPECT_EQ(c.color, 0x123456u);
    EXPECT_EQ(c.caption, l.caption);
  }
}

}  // namespace
}  // namespace lum
