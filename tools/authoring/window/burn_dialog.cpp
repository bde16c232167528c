/*
 * Lets the user pick a burner or a file to write to, shows what medium is there, and burns the
 * image with progress, a stop button and an optional check. Slow work (scanning, reading the
 * medium, burning) runs through on_thread(), which hands its result to a second function on the
 * dialog's thread. probe_ and burn_ are set while such work runs, and they keep a medium from
 * being read during a burn: probe() does nothing while burning, and start() waits for a running
 * probe.
 */
#include "window/burn_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

#include "burn/burn_status.h"
#include "core/encoding.h"

namespace lumauth {

namespace {

const QString kTitle = QStringLiteral("刻录光盘");
QString u(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

BurnDialog::BurnDialog(std::string image, std::optional<ImageIdentity> checked, QWidget* parent)
    : QDialog(parent), image_(std::move(image)), checked_(checked) {
  setWindowTitle(kTitle);
  setObjectName("burn_dialog");
  resize(640, 380);
  auto* image_label = new QLabel(lum::to_qstring(image_), this);
  image_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  image_label->setWordWrap(true);
  drives_ = new QComboBox(this);
  drives_->setObjectName("burn_drives");
  // This entry must stay the last one: an index of count() - 1 is how the other methods tell a
  // file from a burner.
  drives_->addItem(QStringLiteral("映像文件（像光盘一样写入一个文件）"));
  rescan_ = new QPushButton(QStringLiteral("刷新"), this);
  file_ = new QLineEdit(this);
  file_->setObjectName("burn_file");
  file_->setPlaceholderText(QStringLiteral("要写入的文件的完整路径"));
  browse_ = new QPushButton(QStringLiteral("浏览……"), this);
  medium_ = new QLabel(this);
  medium_->setObjectName("burn_medium");
  medium_->setWordWrap(true);
  speed_ = new QComboBox(this);
  speed_->setObjectName("burn_speed");
  // The item's data is the speed handed to the burn, with 0 for the fastest.
  speed_->addItem(QStringLiteral("最快"), 0);
  simulate_ = new QCheckBox(QStringLiteral("模拟刻录（不写入数据）"), this);
  simulate_->setObjectName("burn_simulate");
  verify_ = new QCheckBox(QStringLiteral("刻录后校验（读回光盘与镜像逐个扇区比较）"), this);
  verify_->setObjectName("burn_verify");
  verify_->setChecked(true);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("burn_progress");
  bar_->setRange(0, 1000);
  bar_->setValue(0);
  status_ = new QLabel(this);
  status_->setObjectName("burn_status");
  result_ = new QLabel(this);
  result_->setObjectName("burn_result");
  result_->setWordWrap(true);
  result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  burn_button_ = new QPushButton(QStringLiteral("刻录(&B)"), this);
  burn_button_->setObjectName("burn_start");
  burn_button_->setDefault(true);
  stop_button_ = new QPushButton(QStringLiteral("停止"), this);
  stop_button_->setObjectName("burn_stop");
  stop_button_->setEnabled(false);
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  // Keeps the Enter key from pressing this button when it has the focus.
  close->setAutoDefault(false);

  auto* drive_row = new QHBoxLayout;
  drive_row->addWidget(drives_, 1);
  drive_row->addWidget(rescan_);
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(file_, 1);
  file_row->addWidget(browse_);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("镜像："), image_label);
  form->addRow(QStringLiteral("刻录机："), drive_row);
  form->addRow(QStringLiteral("文件："), file_row);
  form->addRow(QStringLiteral("光盘："), medium_);
  form->addRow(QStringLiteral("写入速度："), speed_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(burn_button_);
  buttons->addWidget(stop_button_);
  buttons->addWidget(close);
  auto* box = new QVBoxLayout(this);
  box->addLayout(form);
  box->addWidget(simulate_);
  box->addWidget(verify_);
  box->addWidget(bar_);
  box->addWidget(status_);
  box->addWidget(result_);
  box->addStretch();
  box->addLayout(buttons);

  // The box is disabled during a burn and a rescan blocks its signals, so enabling the controls
  // here does not undo a burn's lock.
  connect(drives_, &QComboBox::currentIndexChanged, this, [this] {
    set_drive_controls(true);
    probe();
  });
  connect(file_, &QLineEdit::editingFinished, this, &BurnDialog::probe);
  connect(browse_, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("写入到文件"), file_->text(),
                                                      QStringLiteral("光盘镜像 (*.iso)"), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return;
    file_->setText(path);
    probe();
  });
  connect(rescan_, &QPushButton::clicked, this, [this] {
    rescan_->setEnabled(false);
    // Shared by both functions: the thread fills it, and the second one reads it after the thread
    // has ended.
    auto found = std::make_shared<std::vector<DriveChoice>>();
    on_thread([found] { *found = scan_burners(); },
              [this, found] {
                // A file the user already named stays the choice; else the first burner.
                const bool keep_file = drives_->currentIndex() == drives_->count() - 1 && !file_->text().isEmpty();
                // Otherwise every removal and insertion below would set off a probe; a single one
                // is made at the end.
                const QSignalBlocker quiet(drives_);
                while (drives_->count() > 1) drives_->removeItem(0);
                // Inserting at the front from the last to the first keeps the scan's order: for
                // burners A and B, B goes in, then A before it, and the file entry stays last.
                for (auto it = found->rbegin(); it != found->rend(); ++it)
                  drives_->insertItem(0, u(it->name), QString::fromStdString(it->address));
                // Index 0 is the first burner, or the file entry when none was found.
                drives_->setCurrentIndex(keep_file ? drives_->count() - 1 : 0);
                // A burn may have started while the scan ran; its controls then stay locked.
                set_drive_controls(!burn_);
                probe();
              });
  });
  connect(burn_button_, &QPushButton::clicked, this, [this] { start(false); });
  connect(stop_button_, &QPushButton::clicked, this, [this] {
    // Only a request: the buttons come back in finish(), once burn_image has returned.
    stop_ = true;
    stop_button_->setEnabled(false);
    status_->setText(QStringLiteral("正在停止……"));
  });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  file_->setFocus();
  // The first scan goes through the button's own handler, so it has to come after the connections.
  rescan_->click();
}

// The burn's thread uses this object and stop_, and a QThread must not be destroyed while it runs,
// so each one is waited for. Asking the burn to stop first keeps that wait from lasting the whole
// burn.
BurnDialog::~BurnDialog() {
  stop_ = true;
  for (QThread* t : findChildren<QThread*>()) t->wait();
}

// Runs work on a new thread and done on the dialog's thread after it has ended, so work must not
// touch widgets, while done may. The returned pointer is good only until done has run, which is
// why the callers clear theirs there.
QThread* BurnDialog::on_thread(std::function<void()> work, std::function<void()> done) {
  QThread* thread = QThread::create(std::move(work));
  // Makes the thread a child of the dialog, which is how the destructor finds it.
  thread->setParent(this);
  connect(thread, &QThread::finished, this, [thread, done = std::move(done)] {
    thread->deleteLater();
    done();
  });
  thread->start();
  return thread;
}

void BurnDialog::set_drive_controls(bool enabled) {
  const bool file = drives_->currentIndex() == drives_->count() - 1;
  drives_->setEnabled(enabled);
  rescan_->setEnabled(enabled);
  // The path can be edited only while the file entry is chosen.
  file_->setEnabled(enabled && file);
  browse_->setEnabled(enabled && file);
}

// Gives nothing when the typed path is not accepted, with the reason in error if the caller wants
// it. A burner's address is the data stored with its entry.
std::optional<DriveChoice> BurnDialog::chosen_drive(QString* error) const {
  const bool file = drives_->currentIndex() == drives_->count() - 1;
  std::string why;
  DriveChoice choice = file ? drive_from_text(file_->text().toStdString(), why)
                            : DriveChoice{drives_->currentData().toString().toStdString(),
                                          drives_->currentText().toStdString(), false};
  if (!why.empty()) {
    if (error) *error = u(why);
    return std::nullopt;
  }
  return choice;
}

void BurnDialog::probe() {
  if (burn_) return;
  if (probe_) {
    // Requests made during a probe are noted, not queued: however many come, one more probe
    // follows.
    probe_again_ = true;
    return;
  }
  QString error;
  const std::optional<DriveChoice> drive = chosen_drive(&error);
  if (!drive) {
    // A path not typed yet is no mistake, so the line stays blank rather than red.
    show_medium({}, file_->text().isEmpty() ? QString() : error);
    return;
  }
  medium_->setText(QStringLiteral("正在读取……"));
  auto medium = std::make_shared<Medium>();
  auto why = std::make_shared<std::string>();
  probe_ = on_thread(
      [drive = *drive, medium, why] { *medium = read_medium(drive, *why); },
      [this, medium, why] {
        // Cleared first, because probe() and start() both turn back while it is set.
        probe_ = nullptr;
        // The choice may have changed since this probe began, so its result is dropped and the
        // medium read anew.
        if (probe_again_) {
          probe_again_ = false;
          probe();
          return;
        }
        show_medium(*medium, u(*why));
        // The test is whether a start was asked for, not its value: a stored false still starts a
        // burn, one without erasing. The request is emptied before start() runs, so it is used
        // once.
        if (const std::optional<bool> blank_first = std::exchange(start_after_probe_, std::nullopt))
          start(*blank_first);
      });
}

void BurnDialog::show_medium(const Medium& m, const QString& error) {
  medium_->setText(error.isEmpty() ? u(medium_text(m)) : error);
  medium_->setStyleSheet(error.isEmpty() ? QString() : QStringLiteral("color: #c00000;"));
  const QString was = speed_->currentText();
  speed_->clear();
  speed_->addItem(QStringLiteral("最快"), 0);
  for (const int kbs : m.write_speeds) speed_->addItem(u(speed_text(kbs, m.kind)), kbs);
  // Keeps the speed chosen before if the new medium offers it by the same text; otherwise findText
  // gives -1, which becomes 0, the fastest.
  speed_->setCurrentIndex(std::max(0, speed_->findText(was)));
  simulate_->setEnabled(m.can_simulate);
  // A tick left on the disabled box would still be read by start().
  if (!m.can_simulate) simulate_->setChecked(false);
}

void BurnDialog::say(const QString& text, const char* colour) {
  result_->setStyleSheet(colour ? QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(colour)) : QString());
  result_->setText(text);
}

void BurnDialog::start(bool blank_first) {
  if (burn_) return;
  if (probe_) {
    // Put off until the medium is known; the probe's second function takes it up.
    start_after_probe_ = blank_first;
    return;
  }
  QString error;
  const std::optional<DriveChoice> drive = chosen_drive(&error);
  if (!drive) {
    say(error, "#c00000");
    return;
  }
  BurnRequest request;
  request.image = image_;
  request.drive = *drive;
  request.checked = checked_;
  request.speed = speed_->currentData().toInt();
  request.simulate = simulate_->isChecked();
  request.verify = verify_->isChecked();
  request.blank_first = blank_first;
  // May still be set from an earlier burn that was stopped.
  stop_ = false;
  burn_button_->setEnabled(false);
  stop_button_->setEnabled(true);
  set_drive_controls(false);
  bar_->setValue(0);
  status_->clear();
  say({}, nullptr);
  auto report = std::make_shared<BurnReport>();
  // The request goes in by value, so later changes in the dialog do not reach a running burn.
  burn_ = on_thread(
      [this, request, report] {
        *report = burn_image(request, stop_, [this](const BurnStatus& s) {
          const double fraction = s.fraction();
          const QString text = u(status_text(s));
          // Widgets may be touched only on the dialog's thread, so the update is queued to it with
          // values already worked out. A fraction of 0.375 sets the bar to 375 of 1000 and the
          // title to 37%.
          QMetaObject::invokeMethod(
              this,
              [this, fraction, text] {
                bar_->setValue(static_cast<int>(fraction * 1000));
                status_->setText(text);
                setWindowTitle(kTitle + QStringLiteral(" - %1%").arg(static_cast<int>(fraction * 100)));
              },
              Qt::QueuedConnection);
        });
      },
      [this, report] {
        // Cleared before finish(), which may close the dialog, probe or start again, and all of
        // these test it.
        burn_ = nullptr;
        finish(*report);
      });
}

void BurnDialog::finish(const BurnReport& r) {
  burn_button_->setEnabled(true);
  stop_button_->setEnabled(false);
  set_drive_controls(true);
  QString outcome;
  switch (r.end) {
    case BurnEnd::Done:
      outcome = r.verify ? QStringLiteral("校验通过") : QStringLiteral("完成");
      bar_->setValue(1000);
      say(u(r.message), "#007000");
      break;
    case BurnEnd::Refused: outcome = QStringLiteral("没有刻录"); break;
    case BurnEnd::Failed: outcome = r.verify ? QStringLiteral("校验失败") : QStringLiteral("失败"); break;
    case BurnEnd::Stopped: outcome = QStringLiteral("已停止"); break;
  }
  if (r.end != BurnEnd::Done) say(u(r.message), "#c00000");
  status_->clear();
  setWindowTitle(kTitle + QStringLiteral(" - ") + outcome);
  // Sent before the dialog may close, so that listeners hear of a burn ended by closing too.
  emit burn_ended(static_cast<int>(r.end));
  // Set by closeEvent() during the burn. Returning here skips the new probe and the question about
  // erasing.
  if (close_when_done_) {
    close();
    return;
  }
  probe();
  // Asked only when the medium was refused for not being blank and can be erased, with No as the
  // default since the data is lost. The probe just begun may still be running after a Yes; start()
  // then waits for it.
  if (r.refusal == Refusal::NotBlank && r.can_blank &&
      QMessageBox::question(this, QStringLiteral("擦除光盘"),
                            u(r.message) + QStringLiteral("。\n要先擦除它再刻录吗？上面的数据会全部丢失。"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
    start(true);
}

void BurnDialog::closeEvent(QCloseEvent* event) {
  if (burn_) {
    // Closing stops the burn first; the dialog closes once it has stopped.
    stop_ = true;
    close_when_done_ = true;
    status_->setText(QStringLiteral("正在停止……"));
    // The window stays open, since the burn still needs this object; finish() calls close() again
    // later.
    event->ignore();
    return;
  }
  event->accept();
}

// Escape comes here and would hide the dialog without a close event, so during a burn it is sent
// through closeEvent() to stop the burn first.
void BurnDialog::reject() {
  if (burn_) {
    close();
    return;
  }
  QDialog::reject();
}

}  // namespace lumauth
