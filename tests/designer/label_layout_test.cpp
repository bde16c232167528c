/*
 * Checks the box arithmetic of the designer with plain numbers, needing neither a window nor a
 * model. Handle spots, copies, new labels, menu moves and resizing each go through a function that
 * takes a box and returns the result, so the tables list input and wanted output side by side.
 * Integer halves are truncated throughout, and the odd sizes are there to show it.
 */
#include "designer/label_layout.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

std::array<bool, kHandleCount> shown(const HandleSpots& s) {
  std::array<bool, kHandleCount> v{};
  for (int n = 0; n < kHandleCount; ++n) v[n] = s[n].shown;
  return v;
}

// The left and right middle handles depend on the height, the top and bottom ones on the width. 9
// pixels hide them and 10 show them, while the corners stay shown even at 5 by 5.
TEST(HandleSpots, MiddleHandlesNeedTenPixels) {
  // Order: 左上 左中 左下 中上 中下 右上 右中 右下.
  struct {
    Box box;
    std::array<bool, kHandleCount> want;
  } cases[] = {
      {{50, 60, 100, 9}, {true, false, true, true, true, true, false, true}},
      {{50, 60, 9, 100}, {true, true, true, false, false, true, true, true}},
      {{50, 60, 5, 5}, {true, false, true, false, false, true, false, true}},
      {{50, 60, 10, 10}, {true, true, true, true, true, true, true, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(handle_spots(c.box)), c.want) << c.box.w << "x" << c.box.h;
}

TEST(HandleSpots, PlacedAroundTheBoxWithTruncatedHalves) {
  // The spots are the handles' top left corners: 5 outside the box at the left and top, and right
  // on its far edges at 100 + 201 = 301 and 40 + 47 = 87. The halves are 47 / 2 = 23 and 201 / 2 =
  // 100.
  auto s = handle_spots({100, 40, 201, 47});
  auto at = [&](Handle h) { return std::pair{s[int(h)].left, s[int(h)].top}; };
  EXPECT_EQ(at(Handle::TopLeft), std::pair(95, 35));
  EXPECT_EQ(at(Handle::MidLeft), std::pair(95, 40 + 23 - 2));
  EXPECT_EQ(at(Handle::MidRight), std::pair(301, 61));
  EXPECT_EQ(at(Handle::BottomLeft), std::pair(95, 87));
  EXPECT_EQ(at(Handle::TopMid), std::pair(100 + 100 - 2, 35));
  EXPECT_EQ(at(Handle::BottomMid), std::pair(198, 87));
  EXPECT_EQ(at(Handle::TopRight), std::pair(301, 35));
  EXPECT_EQ(at(Handle::BottomRight), std::pair(301, 87));
}

TEST(LabelBoxes, CopyNewLabelAlignAndStretch) {
  EXPECT_EQ(copy_box({100, 30, 80, 20}), (Box{70, 60, 80, 20}));
  EXPECT_EQ(copy_box({100, 31, 80, 20}), (Box{70, 1, 80, 20}));
  // A copy goes 30 to the left without being held inside the canvas, so a left of 10 becomes -20.
  EXPECT_EQ(copy_box({10, 0, 80, 20}), (Box{-20, 30, 80, 20}));
  EXPECT_EQ(new_label_box(720, 584), (Box{260, 192, 200, 40}));

  // AlignBottom is the move here that subtracts the strip of 149. CentreUpDown uses the full
  // height, (589 - 46) / 2 = 271, and the stretches leave 5 pixels on both sides: 720 - 10 = 710.
  const Box b{33, 77, 201, 46};
  struct {
    LabelMove m;
    Box want;
  } cases[] = {
      {LabelMove::AlignLeft, {0, 77, 201, 46}},
      {LabelMove::AlignRight, {519, 77, 201, 46}},
      {LabelMove::AlignTop, {33, 0, 201, 46}},
      {LabelMove::AlignBottom, {33, 394, 201, 46}},  // 589 - 149 - 46
      {LabelMove::CentreAcross, {259, 77, 201, 46}},
      {LabelMove::CentreUpDown, {33, 271, 201, 46}},
      {LabelMove::StretchAcross, {5, 77, 710, 46}},
      {LabelMove::StretchUpDown, {33, 5, 201, 579}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(moved_box(b, c.m, 720, 589, 149), c.want) << static_cast<int>(c.m);
}

TEST(LabelBoxes, ResizingMovesOnlyTheHandlesEdges) {
  // Middle handles ignore the drag along their own edge, hence the 99s. Past the opposite edge the
  // fixed side holds: TopMid dragged by 50 keeps the bottom at 120, so the top stops at 119 with a
  // height of 1.
  const Box b{100, 100, 50, 20};
  struct {
    Handle h;
    int dx, dy;
    Box want;
  } cases[] = {
      {Handle::TopLeft, -10, -5, {90, 95, 60, 25}},
      {Handle::MidLeft, 10, 99, {110, 100, 40, 20}},
      {Handle::BottomLeft, 5, 5, {105, 100, 45, 25}},
      {Handle::TopMid, 99, -7, {100, 93, 50, 27}},
      {Handle::BottomMid, 99, 3, {100, 100, 50, 23}},
      {Handle::TopRight, 4, 4, {100, 104, 54, 16}},
      {Handle::MidRight, -20, 40, {100, 100, 30, 20}},
      {Handle::BottomRight, 1, 1, {100, 100, 51, 21}},
      // Dragged past the opposite edge: the label keeps one pixel.
      {Handle::MidRight, -80, 0, {100, 100, 1, 20}},
      {Handle::TopMid, 0, 50, {100, 119, 50, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(resized_box(b, c.h, c.dx, c.dy), c.want) << handle_name(c.h);
}

}  // namespace
}  // namespace lum
