#pragma once
// What making a disc asks of the disc window: its options, its information
// frame, and the designer the pictures are taken from. The window implements
// it with its widgets; tests record what is asked.
#include "core/i_work_panel.h"
#include "designer/picture_stage.h"
#include "disc/disc_options.h"

namespace lum {

class IDiscWindow {
 public:
  virtual ~IDiscWindow() = default;

  // The option boxes as they stand now.
  virtual DiscOptions options() = 0;
  // The information frame 信息外形框 with its label 工作标签.
  virtual IWorkPanel& info_panel() = 0;
  // The designer's canvases, with the window's picture pool.
  virtual IPictureStage& picture_stage() = 0;
  // Lets the window handle events for `ms` milliseconds.
  virtual void pause(int ms) = 0;
};

}  // namespace lum
