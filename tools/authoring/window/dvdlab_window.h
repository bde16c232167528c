#pragma once
// The DVD-lab PRO stand-in's window: the disc of a ".dal" project (kind,
// menu pages, each track's menu text, song title, audio file, play time and
// picture, missing files marked), the menu background (the disc's cover or
// a picture from the Backgrounds folder beside the program), and the
// command that writes the DVD-Video image.
#include <QWidget>
#include <optional>

#include "model/authoring_disc.h"

class QComboBox;
class QLabel;
class QTreeWidget;

namespace lumauth {

class ImagingPanel;

class DvdLabWindow : public QWidget {
  Q_OBJECT
 public:
  explicit DvdLabWindow(std::string backgrounds_folder, QWidget* parent = nullptr);
  // GBK path; false (with the reason shown in the window) when it cannot be opened.
  bool open_project(const std::string& path);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void show_disc();
  void fill_backgrounds();

  std::string backgrounds_folder_;
  std::optional<AuthoringDisc> disc_;
  QLabel* summary_;
  QLabel* cover_;
  QComboBox* background_;
  QTreeWidget* tracks_;
  ImagingPanel* panel_;
};

}  // namespace lumauth
