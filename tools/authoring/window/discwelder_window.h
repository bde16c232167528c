#pragma once
// The discWelder CHROME stand-in's window: the disc of a ".wld" project
// (titles, MLP tracks with their channel layouts and play times, pictures,
// every referenced file checked) and the command that writes an ISO 9660 +
// UDF image of the disc folder with the project. The window says plainly
// that this image carries the files for an authoring program and is not a
// playable DVD-Audio.
#include "window/project_window.h"

namespace lumauth {

class DiscWelderWindow : public ProjectWindow {
  Q_OBJECT
 public:
  explicit DiscWelderWindow(QWidget* parent = nullptr);

 private:
  void show_disc() override;
};

}  // namespace lumauth
