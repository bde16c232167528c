/*
 * Computes boxes for labels and handles from plain numbers, keeping no state between calls. A box
 * is its top left corner plus a size, so x + w and y + h lie just past its last pixel. Results are
 * not clipped to the canvas, and coordinates can be negative.
 */
#include "designer/label_layout.h"

#include <algorithm>

namespace lum {

// With 5 by 5 handles, the box (0, 10, 720, 46) puts TopLeft at (-5, 5), MidLeft at (-5, 31) and
// TopMid at (358, 5).
HandleSpots handle_spots(const Box& b, int hw, int hh) {
  HandleSpots s;
  auto at = [&](Handle h) -> HandleSpot& { return s[static_cast<int>(h)]; };
  const bool tall = b.h >= 10, wide = b.w >= 10;
  at(Handle::TopLeft) = {b.x - hw, b.y - hh, true};
  at(Handle::MidLeft) = {b.x - hw, b.y + b.h / 2 - hh / 2, tall};
  // Reuses MidLeft's top, so MidLeft must be set first; the lines below that reuse TopLeft, TopMid
  // and TopRight depend on order too.
  at(Handle::MidRight) = {b.x + b.w, at(Handle::MidLeft).top, tall};
  at(Handle::BottomLeft) = {at(Handle::TopLeft).left, b.y + b.h, true};
  at(Handle::TopMid) = {b.x + b.w / 2 - hw / 2, b.y - hh, wide};
  at(Handle::BottomMid) = {at(Handle::TopMid).left, b.y + b.h, wide};
  at(Handle::TopRight) = {b.x + b.w, b.y - hh, true};
  at(Handle::BottomRight) = {at(Handle::TopRight).left, b.y + b.h, true};
  return s;
}

Box resized_box(const Box& b, Handle h, int dx, int dy) {
  int left = b.x, top = b.y, right = b.x + b.w, bottom = b.y + b.h;
  const bool moves_left = h == Handle::TopLeft || h == Handle::MidLeft || h == Handle::BottomLeft;
  const bool moves_right =
      h == Handle::TopRight || h == Handle::MidRight || h == Handle::BottomRight;
  const bool moves_top = h == Handle::TopLeft || h == Handle::TopMid || h == Handle::TopRight;
  const bool moves_bottom =
      h == Handle::BottomLeft || h == Handle::BottomMid || h == Handle::BottomRight;
  // The moving edge stops one pixel short of the fixed one: with left 100 and right 150, dx = 80
  // gives min(180, 149) = 149, a width of 1.
  if (moves_left) left = std::min(left + dx, right - 1);
  if (moves_right) right = std::max(right + dx, left + 1);
  if (moves_top) top = std::min(top + dy, bottom - 1);
  if (moves_bottom) bottom = std::max(bottom + dy, top + 1);
  return {left, top, right - left, bottom - top};
}

const char* handle_name(Handle h) {
  // Indexed by the enum's value, so the names must stay in the order of Handle.
  static const char* const names[kHandleCount] = {"左上", "左中", "左下", "中上",
                                                  "中下", "右上", "右中", "右下"};
  return names[static_cast<int>(h)];
}

Box copy_box(const Box& o) {
  // A top of 188 gives 158, while a top of 10 gives 40.
  return {o.x - 30, o.y > 30 ? o.y - 30 : o.y + 30, o.w, o.h};
}

Box new_label_box(int area_width, int area_height) {
  // An area of 720 by 576 gives the corner (260, 188).
  return {(area_width - 200) / 2, (area_height - 200) / 2, 200, 40};
}

Box moved_box(const Box& b, LabelMove m, int W, int H, int logo_height) {
  Box r = b;
  switch (m) {
    case LabelMove::AlignLeft: r.x = 0; break;
    case LabelMove::AlignRight: r.x = W - b.w; break;
    case LabelMove::AlignTop: r.y = 0; break;
    // On a height of 576 with a strip of 149, a label 46 high gets the top 576 - 149 - 46 = 381.
    case LabelMove::AlignBottom: r.y = H - logo_height - b.h; break;
    case LabelMove::CentreAcross: r.x = (W - b.w) / 2; break;
    case LabelMove::CentreUpDown: r.y = (H - b.h) / 2; break;
    case LabelMove::StretchAcross: r.x = 5, r.w = W - 10; break;
    case LabelMove::StretchUpDown: r.y = 5, r.h = H - 10; break;
  }
  return r;
}

}  // namespace lum
