#pragma once
// The DVD-lab PRO stand-in's window: the disc of a ".dal" project (kind,
// menu pages, each track's menu text, song title, audio file, play time and
// picture, missing files marked), the menu background (the disc's cover or
// a picture from its Backgrounds folder: project/dvdlab_backgrounds.h), and the
// command that writes the DVD-Video image.
#include "window/project_window.h"

class QComboBox;

namespace lumauth {

class DvdLabWindow : public ProjectWindow {
  Q_OBJECT
 public:
  explicit DvdLabWindow(std::string backgrounds_folder, QWidget* parent = nullptr);

 private:
  ImageRun image_run() const override;
  void show_disc() override;
  void fill_backgrounds();

  std::string backgrounds_folder_;
  QComboBox* background_;
};

}  // namespace lumauth
