/*
 * Checks the scroll position that scroll_to_show_row picks for a row of a list that a panel partly
 * covers. One test compares single answers with a table, the other feeds each answer back in as
 * the next starting scroll. Row tops are measured in the whole list, so a row's place on screen is
 * its top minus the scroll.
 */
#include "app/row_in_sight.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// A list 400 pixels high with rows of 20 pixels (60 rows: 800 pixels to
// scroll), a panel across pixels 180..232 of its viewport.
ListScrollState list_at(int scroll, int step = 1, int cover_top = 180, int cover_bottom = 232) {
  ListScrollState l;
  l.viewport_height = 400;
  l.scroll = scroll;
  l.max_scroll = 800;
  l.step = step;
  l.cover_top = cover_top;
  l.cover_bottom = cover_bottom;
  return l;
}

struct Case {
  const char* name;
  int row_top;
  ListScrollState list;
  int scroll;  // expected
};

TEST(RowInSight, TheRowEndsVisibleAndClearOfThePanelMovingTheListLittle) {
  // Row 700 clears the panel at scroll 468, as 700 - 468 = 232. In steps of 20 it gets 460 and
  // lands at 240; 480 would put it at 220, under the panel.
  const Case cases[] = {
      {"already clear above the panel", 100, list_at(0), 0},
      {"already clear below the panel", 300, list_at(0), 0},
      {"under the panel: just above it", 200, list_at(0), 40},
      {"under the panel, scrolling by rows", 200, list_at(0, 20), 40},
      {"far below: just below the panel", 700, list_at(0), 468},
      {"far below, scrolling by rows", 700, list_at(0, 20), 460},
      {"above the viewport", 40, list_at(400), 0},
      {"the last row: the list's end", 1180, list_at(0), 800},
      {"no panel: only brought into view", 700, list_at(0, 1, 0, 0), 320},
      {"a panel over everything: only brought into view", 700, list_at(0, 1, 0, 400), 320},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scroll_to_show_row(c.row_top, 20, c.list), c.scroll) << c.name;
    // Works from the expected scroll, so these bounds check the table itself.
    const int top = c.row_top - c.scroll;
    EXPECT_GE(top, 0) << c.name;
    EXPECT_LE(top + 20, 400) << c.name;
  }
}

TEST(RowInSight, FollowingEveryRowOfALongListNeverLeavesOneUnderThePanel) {
  for (int step : {1, 20}) {
    ListScrollState l = list_at(0, step);
    for (int row = 0; row < 60; ++row) {
      l.scroll = scroll_to_show_row(row * 20, 20, l);
      const int top = row * 20 - l.scroll;
      EXPECT_TRUE(top >= 0 && top + 20 <= 400) << "row " << row << " step " << step;
      // Touching counts as clear: a row may end at 180 or start at 232.
      EXPECT_TRUE(top + 20 <= 180 || top >= 232) << "row " << row << " step " << step;
      EXPECT_EQ(l.scroll % step, 0);
    }
  }
}

}  // namespace
}  // namespace lum
