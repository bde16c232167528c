#pragma once
// The disc window as making a disc sees it: its options, information frame
// and canvases behind the interface the make command uses.
#include <functional>

#include "designer/picture_stage.h"
#include "disc/i_disc_window.h"

namespace lum {

class DiscWindow;

class DiscWindowAdapter : public IDiscWindow {
 public:
  explicit DiscWindowAdapter(DiscWindow& window);

  DiscOptions options() override;
  IWorkPanel& info_panel() override;
  IPictureStage& picture_stage() override { return stage_; }
  void pause(int ms) override;

 private:
  DiscWindow& w_;
  DesignerStage stage_;
};

// The make button: `make` makes the disc through the adapted window, while
// closing the window (or Escape) stops it instead.
void make_disc_from_window(DiscWindow& window, const std::function<void(IDiscWindow&)>& make);

}  // namespace lum
