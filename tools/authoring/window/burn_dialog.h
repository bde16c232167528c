#pragma once
// 刻录: burns an image the window made and checked. Lists the burners with
// what is in them, and "映像文件" for writing a file as a burner writes a
// disc; offers the write speed, a simulation and the verify; shows the
// progress with speed and time left, and how it ended (also in the title,
// as burners do). 停止 ends a burn cleanly. A disc that holds data is
// blanked only after asking. libburn runs on threads of the dialog's own.
#include <QDialog>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "burn/burn_job.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace lumauth {

class BurnDialog : public QDialog {
  Q_OBJECT
 public:
  // `image` (GBK) as it was checked: `checked`.
  BurnDialog(std::string image, std::optional<ImageIdentity> checked, QWidget* parent = nullptr);
  ~BurnDialog() override;
  bool busy() const { return burn_ != nullptr; }
  // Escape or 关闭 during a burn stops it first, as closing does.
  void reject() override;

 signals:
  // A burn ended (BurnEnd as a number), once its end is shown. (Not
  // "done": that is QDialog's own virtual.)
  void burn_ended(int end);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::optional<DriveChoice> chosen_drive(QString* error) const;
  void probe();
  void show_medium(const Medium& medium, const QString& error);
  void start(bool blank_first);
  void finish(const BurnReport& report);
  void say(const QString& text, const char* colour);
  // Runs `work` on a thread of its own, then `done` on this dialog's thread.
  QThread* on_thread(std::function<void()> work, std::function<void()> done);

  std::string image_;
  std::optional<ImageIdentity> checked_;
  // The drive controls are unused during a burn.
  void set_drive_controls(bool enabled);

  QComboBox* drives_;
  QPushButton* rescan_;
  QLineEdit* file_;
  QPushButton* browse_;
  QLabel* medium_;
  QComboBox* speed_;
  QCheckBox* simulate_;
  QCheckBox* verify_;
  QProgressBar* bar_;
  QLabel* status_;
  QLabel* result_;
  QPushButton* burn_button_;
  QPushButton* stop_button_;
  std::atomic<bool> stop_{false};
  QThread* burn_ = nullptr;
  QThread* probe_ = nullptr;
  bool probe_again_ = false;
  std::optional<bool> start_after_probe_;  // 刻录 pressed while the drive was read: blank_first
  bool close_when_done_ = false;
};

}  // namespace lumauth
