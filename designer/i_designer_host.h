#pragma once
// What the designer's commands need from the window that shows the canvas.
// The disc window implements it; tests record the calls.
namespace lum {

class IDesignerHost {
 public:
  virtual ~IDesignerHost() = default;
  // Lets the window paint what changed and handle pending input.
  virtual void process_events() = 0;
  // Keeps the window above all others (and active) while pictures are made.
  virtual void set_always_on_top(bool on) = 0;
};

}  // namespace lum
