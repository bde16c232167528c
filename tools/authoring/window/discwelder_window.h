#pragma once
// The discWelder CHROME stand-in's window: the disc of a ".wld" project
// (titles, MLP tracks with their channel layouts and play times, pictures,
// every referenced file checked) and the command that writes its
// DVD-Audio image. A note on top says what the image holds and which
// players play it.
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
