/*
 * Picks a scroll offset for one row by testing four candidate offsets and keeping the nearest that
 * passes. All are rounded to the step and clamped to the scroll range, then tested again, since
 * clamping can spoil them.
 */
#include "app/row_in_sight.h"

#include <algorithm>
#include <cstdlib>

namespace lum {

namespace {

int clamp_scroll(int s, const ListScrollState& l) { return std::clamp(s, 0, std::max(0, l.max_scroll)); }

// Rounds towards minus infinity, unlike plain division: -5 with step 20 gives -20. round_up(25,
// 20) gives 40.
int round_down(int v, int step) { return v >= 0 ? v / step * step : -((-v + step - 1) / step * step); }
int round_up(int v, int step) { return -round_down(-v, step); }

bool visible_at(int s, int top, int height, const ListScrollState& l) {
  const int t = top - s, b = t + height;
  return t >= 0 && b <= l.viewport_height;
}

bool clear_at(int s, int top, int height, const ListScrollState& l) {
  if (!visible_at(s, top, height, l)) return false;
  const int t = top - s, b = t + height;
  return l.cover_bottom <= l.cover_top || b <= l.cover_top || t >= l.cover_bottom;
}

}  // namespace

int scroll_to_show_row(int row_top, int row_height, const ListScrollState& l) {
  const int step = std::max(1, l.step);
  if (clear_at(l.scroll, row_top, row_height, l)) return l.scroll;

  // The row just above the band, or just below it.
  const int candidates[] = {
      clamp_scroll(round_up(row_top + row_height - l.cover_top, step), l),
      clamp_scroll(round_down(row_top - l.cover_bottom, step), l),
      // Only visible: at the top or at the bottom of the viewport.
      clamp_scroll(round_down(row_top, step), l),
      clamp_scroll(round_up(row_top + row_height - l.viewport_height, step), l),
  };
  int best = l.scroll;
  int best_distance = -1;
  const bool covered = l.cover_bottom > l.cover_top;
  // Pass 0 tries the first two candidates for a clear row; pass 1 settles for a visible one. With
  // viewport 200, band 80 to 140, step 20, scroll 0 and a row at 300 of height 20, the candidates
  // are 240 and 160, and 160 is nearer.
  for (int pass = covered ? 0 : 1; pass < 2 && best_distance < 0; ++pass) {
    for (int i = pass * 2; i < pass * 2 + 2; ++i) {
      const int s = candidates[i];
      const bool good = pass == 0 ? clear_at(s, row_top, row_height, l)
                                  : visible_at(s, row_top, row_height, l);
      const int distance = std::abs(s - l.scroll);
      if (good && (best_distance < 0 || distance < best_distance)) {
        best = s;
        best_distance = distance;
      }
    }
  }
  // Still the current offset if no candidate passed.
  return best;
}

}  // namespace lum
