#pragma once
// The discWelder CHROME stand-in's window: the disc of a ".wld" project
// (titles, MLP tracks with their channel layouts and play times, pictures,
// every referenced file checked) and the command that writes an ISO 9660 +
// UDF image of the disc folder with the project. The window says plainly
// that this image carries the files for an authoring program and is not a
// playable DVD-Audio.
#include <QWidget>
#include <optional>

#include "model/authoring_disc.h"

class QLabel;
class QTreeWidget;

namespace lumauth {

class ImagingPanel;

class DiscWelderWindow : public QWidget {
  Q_OBJECT
 public:
  explicit DiscWelderWindow(QWidget* parent = nullptr);
  bool open_project(const std::string& path);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void show_disc();

  std::optional<AuthoringDisc> disc_;
  QLabel* summary_;
  QLabel* cover_;
  QTreeWidget* tracks_;
  ImagingPanel* panel_;
};

}  // namespace lumauth
