#pragma once
#include <string>

namespace lum {

// The progress panel laid over a list while a command runs, and the event
// pump a long command calls so the window repaints and the stop button works.
class IWorkPanel {
 public:
  virtual ~IWorkPanel() = default;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void set_text(const std::string& text) = 0;  // GBK
  virtual std::string text() const = 0;
  virtual void process_events() = 0;
};

}  // namespace lum
