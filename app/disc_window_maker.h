#pragma once
// The disc window's side of making a disc: its options, information frame
// and canvases behind the interface the make command uses.
#include <string>

#include "convert/i_surcode_encoder.h"
#include "disc/i_disc_window.h"

namespace lum {

class DiscWindow;

class DiscWindowMaker : public IDiscWindow {
 public:
  explicit DiscWindowMaker(DiscWindow& window) : w_(window) {}

  DiscOptions options() override;
  IWorkPanel& info_panel() override;
  void hide_handles() override;
  void set_always_on_top(bool on) override;
  void show_canvas(DiscCanvas canvas) override;
  void set_track_label_visible(bool visible) override;
  void set_track_caption(const std::string& caption) override;
  void set_canvas_picture(DiscCanvas canvas, const std::string& picture) override;
  bool capture_canvas(DiscCanvas canvas, const std::string& bmp_path) override;
  std::string random_picture() override;
  std::string track_picture(const std::string& source_path) override;
  void pause(int ms) override;

 private:
  DiscWindow& w_;
};

// The make button: makes the disc from the window's options and the main
// window's track paths. `backgrounds_record` is the file that lists the
// pictures copied into DVD-lab PRO's Backgrounds folder.
void make_disc_from_window(DiscWindow& window, ISurCodeEncoder& surcode,
                           const std::string& backgrounds_record);

}  // namespace lum
