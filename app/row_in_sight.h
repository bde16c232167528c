#pragma once
// Where to scroll a list so that one row is fully visible and not under the
// panel laid across the list. Plain arithmetic on the list's content, in
// pixels: the view converts the answer to its own scroll units.
namespace lum {

struct ListScrollState {
  int viewport_height = 0;
  int scroll = 0;      // content offset at the top of the viewport
  int max_scroll = 0;
  int step = 1;        // the scroll offset moves in whole steps (a row for per-row scrolling)
  int cover_top = 0;   // the panel's band, in viewport coordinates;
  int cover_bottom = 0;  // an empty band covers nothing
};

// The scroll offset that shows the row [row_top, row_top + row_height) clear
// of the band, moving the list as little as possible; the current offset when
// it is already so; if no offset can clear the row of the band, one that at
// least shows it.
int scroll_to_show_row(int row_top, int row_height, const ListScrollState& list);

}  // namespace lum
