#pragma once
// The disc window's side of making a disc: its options, information frame
// and canvases behind the interface the make command uses.
#include <string>

#include "convert/i_surcode_encoder.h"
#include "designer/picture_stage.h"
#include "disc/i_disc_window.h"

namespace lum {

class DiscWindow;

class DiscWindowMaker : public IDiscWindow {
 public:
  explicit DiscWindowMaker(DiscWindow& window);

  DiscOptions options() override;
  IWorkPanel& info_panel() override;
  IPictureStage& picture_stage() override { return stage_; }
  void pause(int ms) override;

 private:
  DiscWindow& w_;
  DesignerStage stage_;
};

// The make button: makes the disc from the window's options and the main
// window's track paths. `backgrounds_record` is the file that lists the
// pictures copied into DVD-lab PRO's Backgrounds folder.
void make_disc_from_window(DiscWindow& window, ISurCodeEncoder& surcode,
                           const std::string& backgrounds_record);

}  // namespace lum
