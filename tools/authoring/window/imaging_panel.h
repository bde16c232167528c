#pragma once
// The bottom of both windows: the make-image button, a progress bar, the
// cancel button and what is happening or went wrong.
#include <QWidget>

#include "image_runner.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace lumauth {

class ImagingPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ImagingPanel(QWidget* parent = nullptr);
  void set_job(ImageJob job, std::function<ImageRun()> make_run);
  void set_enabled_for_disc(bool ok);
  void show_message(const QString& text, bool problem);
  bool busy() const { return runner_.running(); }
  void start();
  void cancel() { runner_.cancel(); }

 signals:
  void done(bool ok);

 private:
  ImageRunner runner_;
  ImageJob job_;
  std::function<ImageRun()> make_run_;
  QPushButton* make_;
  QPushButton* cancel_;
  QProgressBar* bar_;
  QLabel* status_;
  QListWidget* played_;  // the player's check of the last image, a line a step
};

}  // namespace lumauth
