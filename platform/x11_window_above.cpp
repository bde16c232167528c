/*
 * Asks the window manager to add or remove a window's "above" state, over a display connection
 * opened for this one call; without a display it does nothing.
 */
#include "platform/x11_window_above.h"

#include <X11/Xlib.h>

namespace lum {

void keep_window_above(unsigned long window, bool on) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_ABOVE", False));
  e.xclient.data.l[3] = 1;  // the request comes from an application
  // Sent to the root window with these masks, the event reaches the window manager.
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  XFlush(d);
  XCloseDisplay(d);
}

}  // namespace lum
