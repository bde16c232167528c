#pragma once
// Other programs' windows through Xlib on the display named by $DISPLAY: the
// title is _NET_WM_NAME (UTF-8) or else WM_NAME, descendants come from
// XQueryTree, a click is a button press and release sent to the window, and a
// window's process comes from _NET_WM_PID. The connection is opened on first
// use (and tried again on later calls after a failure); when no display is
// reachable every lookup answers "none" at once.
#include <memory>

#include "core/i_desktop_apps.h"

namespace lum {

class X11DesktopApps : public IDesktopApps {
 public:
  X11DesktopApps();
  ~X11DesktopApps() override;

  Window find_window_by_title(const std::string& title) override;
  std::vector<Child> list_child_windows(Window window) override;
  std::string window_text_of(Window window) override;
  void click_button(Window window) override;
  bool end_window_owner(Window window) override;
  bool start_program(const std::string& program, const std::string& working_folder) override;

  // The process id a window names in _NET_WM_PID, or 0.
  long window_pid(Window window);

 private:
  struct Connection;
  Connection* connection();
  std::unique_ptr<Connection> conn_;
};

}  // namespace lum
