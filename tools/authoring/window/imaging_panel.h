#pragma once
// The bottom of both windows: the make-image button, a progress bar, the
// cancel button and what is happening or went wrong; once an image is made
// and checked, the burn button for it.
#include <QPointer>
#include <QWidget>

#include <optional>

#include "burn/image_file.h"
#include "image_runner.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace lumauth {
class BurnDialog;
}

namespace lumauth {

class ImagingPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ImagingPanel(QWidget* parent = nullptr);
  void set_job(ImageJob job, std::function<ImageRun()> make_run);
  void set_enabled_for_disc(bool ok);
  void show_message(const QString& text, bool problem);
  // Another project is opened: the image made before is not its image.
  void forget_image();
  // An image being made, or a burn running in the burn dialog.
  bool busy() const;
  void start();
  // Stops what runs; `quiet` follows once it has stopped.
  void cancel();

 signals:
  void done(bool ok);
  void quiet();

 private:
  ImageRunner runner_;
  ImageJob job_;
  std::function<ImageRun()> make_run_;
  QPushButton* make_;
  QPushButton* cancel_;
  QPushButton* burn_;
  std::string image_;                     // GBK: the image being made, or the last one made
  std::optional<ImageIdentity> checked_;  // that image as made and checked; nothing: none to burn
  QPointer<BurnDialog> burning_;
  QProgressBar* bar_;
  QLabel* status_;
  QListWidget* played_;  // the player's check of the last image, a line a step
};

}  // namespace lumauth
