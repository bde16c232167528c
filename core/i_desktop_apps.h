#pragma once
// Other programs' windows and processes, as the SurCode automation needs
// them: find a top-level window by its title, read its descendants' texts,
// press a button, end the program that owns a window, start a program.
// With no display reachable every lookup answers "none" at once.
#include <string>
#include <vector>

namespace lum {

class IDesktopApps {
 public:
  using Window = unsigned long;  // 0: no window
  struct Child {
    Window window = 0;
    std::string text;  // GBK
  };

  virtual ~IDesktopApps() = default;
  // A top-level window whose title is exactly `title` (GBK), of any class.
  virtual Window find_window_by_title(const std::string& title) = 0;
  // Every descendant in the system's enumeration order (depth first, each
  // parent before its children), at most 4096, each with its text.
  virtual std::vector<Child> list_child_windows(Window window) = 0;
  // The window's text; empty when it is no window or has no text.
  virtual std::string window_text_of(Window window) = 0;
  // Posts a click (press and release) to the window; never waits for it.
  virtual void click_button(Window window) = 0;
  // Ends the process that owns the top-level window. True when one was ended.
  virtual bool end_window_owner(Window window) = 0;
  // Starts a program (GBK path) detached, in `working_folder`; true when it
  // was executed.
  virtual bool start_program(const std::string& program, const std::string& working_folder) = 0;
};

}  // namespace lum
