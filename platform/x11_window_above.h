#pragma once
// Asks the window manager to keep a window of ours above the others, the
// EWMH way (_NET_WM_STATE_ABOVE). Changing a shown Qt window's flags instead
// hides and re-creates it, and hiding a modal dialog ends its exec().
// Without a display or a window manager nothing happens.
namespace lum {

// `window` is the X11 window id of a top-level window of this process.
void keep_window_above(unsigned long window, bool on);

}  // namespace lum
