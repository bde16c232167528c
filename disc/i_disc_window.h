#pragma once
// What making a disc asks of the disc window: its options, its information
// frame, and the designer's canvases for the pictures. The window implements
// it with its widgets; tests record what is asked.
#include <string>

#include "core/i_work_panel.h"
#include "disc/disc_options.h"

namespace lum {

enum class DiscCanvas {
  Design,   // the design canvas, 图片框1
  Picture,  // the picture canvas with its logo strip, 图片框2
};

class IDiscWindow {
 public:
  virtual ~IDiscWindow() = default;

  // The option boxes as they stand now.
  virtual DiscOptions options() = 0;
  // The information frame 信息外形框 with its label 工作标签.
  virtual IWorkPanel& info_panel() = 0;
  // Hides the eight selection handles of the designer.
  virtual void hide_handles() = 0;

  // Keeps the window above the others (and activates it) while pictures are
  // captured from it.
  virtual void set_always_on_top(bool on) = 0;
  // Shows one canvas and hides the other.
  virtual void show_canvas(DiscCanvas canvas) = 0;
  virtual void set_track_label_visible(bool visible) = 0;
  virtual void set_track_caption(const std::string& caption) = 0;
  virtual void set_canvas_picture(DiscCanvas canvas, const std::string& picture) = 0;
  // The canvas with its labels and logo strip as a 720 by 576 BMP file.
  virtual bool capture_canvas(DiscCanvas canvas, const std::string& bmp_path) = 0;
  // A picture of the background pool, or empty when the pool is empty.
  virtual std::string random_picture() = 0;
  // The picture named like the music file, or empty.
  virtual std::string track_picture(const std::string& source_path) = 0;
  // Lets the window handle events for `ms` milliseconds.
  virtual void pause(int ms) = 0;
};

}  // namespace lum
