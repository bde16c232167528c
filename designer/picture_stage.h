#pragma once
// What a run of pictures asks of the window that shows the design: which
// canvas shows, the track label's caption and visibility, a canvas's
// background, a capture, and the pool a background comes from.
// `DesignerStage` is the real one, over the designer's model; tests record
// the calls instead.
#include <string>
#include <vector>

#include "designer/designer_model.h"
#include "designer/i_designer_host.h"

namespace lum {

class IPictureStage {
 public:
  virtual ~IPictureStage() = default;

  // Keeps the window above the others (and activates it) while pictures are
  // captured from it.
  virtual void set_always_on_top(bool on) = 0;
  virtual void hide_handles() = 0;
  // Shows one canvas and hides the other.
  virtual void show_canvas(CanvasKind canvas) = 0;
  virtual void set_track_label_visible(bool visible) = 0;
  virtual void set_track_caption(const std::string& caption) = 0;
  // A picture that cannot be read clears the canvas: the previous track's
  // background must not pass for this track's.
  virtual void set_canvas_picture(CanvasKind canvas, const std::string& picture) = 0;
  // The canvas with its labels and logo strip as a 720 by 576 BMP file.
  virtual bool capture_canvas(CanvasKind canvas, const std::string& bmp_path) = 0;
  // A picture of the pool, or empty when the pool is empty.
  virtual std::string random_picture() = 0;
  // The pool's picture named like the music file, or empty.
  virtual std::string track_picture(const std::string& source_path) = 0;
  // Lets the window paint what changed and handle pending input.
  virtual void process_events() = 0;
};

class DesignerStage : public IPictureStage {
 public:
  DesignerStage(DesignerModel& model, IDesignerHost& host, const std::vector<std::string>& pool)
      : m_(model), host_(host), pool_(pool) {}

  void set_always_on_top(bool on) override { host_.set_always_on_top(on); }
  void hide_handles() override;
  void show_canvas(CanvasKind canvas) override;
  void set_track_label_visible(bool visible) override;
  void set_track_caption(const std::string& caption) override;
  void set_canvas_picture(CanvasKind canvas, const std::string& picture) override;
  bool capture_canvas(CanvasKind canvas, const std::string& bmp_path) override;
  std::string random_picture() override;
  std::string track_picture(const std::string& source_path) override;
  void process_events() override { host_.process_events(); }

 private:
  DesignerModel& m_;
  IDesignerHost& host_;
  const std::vector<std::string>& pool_;
};

}  // namespace lum
