#pragma once
// Arithmetic of the designer's label commands: where the eight selection
// handles go, where a copy or a new label is put, and the align and stretch
// commands of the label menu. Halvings truncate toward zero.
#include <array>

namespace lum {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
};

// The handles in a fixed order; each stands for an edge or a corner of the
// selected label.
enum class Handle : int {
  TopLeft = 0,   // 左上
  MidLeft,       // 左中
  BottomLeft,    // 左下
  TopMid,        // 中上
  BottomMid,     // 中下
  TopRight,      // 右上
  MidRight,      // 右中
  BottomRight,   // 右下
};
inline constexpr int kHandleCount = 8;
inline constexpr int kHandleSize = 5;

struct HandleSpot {
  int left = 0, top = 0;
  bool shown = false;
  bool operator==(const HandleSpot&) const = default;
};
using HandleSpots = std::array<HandleSpot, kHandleCount>;

// Around the label's box, for handles of hw by hh pixels. The middle side
// handles show only on a label at least 10 high, the middle top and bottom
// ones only on a label at least 10 wide.
HandleSpots handle_spots(const Box& label, int hw = kHandleSize, int hh = kHandleSize);

// The box after dragging handle `h` by (dx, dy) from `start`; the dragged
// edges move, the opposite ones stay, and no side shrinks below one pixel.
Box resized_box(const Box& start, Handle h, int dx, int dy);

// The Chinese name of a handle (UTF-8), as the window's controls are named.
const char* handle_name(Handle h);

// A copy lies 30 pixels left of its label and 30 above it, or 30 below
// when the label's top is 30 or less.
Box copy_box(const Box& original);
// A new label: 200 by 40, centred as if it were 200 high in the design area.
Box new_label_box(int area_width, int area_height);

enum class LabelMove : int {
  AlignLeft,       // 左对齐
  AlignRight,      // 右对齐
  AlignBottom,     // 底对齐
  AlignTop,        // 顶对齐
  CentreAcross,    // 横向居中
  CentreUpDown,    // 纵向居中
  StretchAcross,   // 横向拉伸
  StretchUpDown,   // 纵向拉伸
};
// On a canvas of W by H; bottom alignment stands the label on the logo strip
// of height `logo_height`, shown or not.
Box moved_box(const Box& label, LabelMove m, int W, int H, int logo_height);

}  // namespace lum
