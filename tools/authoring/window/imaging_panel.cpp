/*
 * Runs one image job at a time from a row of widgets. start() asks the window for a fresh run and
 * hands it to the runner, whose progressed and finished signals bring the outcome back to the bar,
 * the status line and the list. image_ and checked_ carry that outcome to the burn button, which
 * is enabled only when checked_ holds a value. quiet is emitted when an image run finishes and
 * when the burn dialog is destroyed, so a window waiting to close needs just one signal.
 */
#include "imaging_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "window/burn_dialog.h"

namespace lumauth {

ImagingPanel::ImagingPanel(QWidget* parent) : QWidget(parent) {
  make_ = new QPushButton(QStringLiteral("制作光盘镜像(&M)"), this);
  make_->setObjectName("make_image");
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_->setObjectName("cancel_image");
  cancel_->setEnabled(false);
  burn_ = new QPushButton(QStringLiteral("刻录(&B)……"), this);
  burn_->setObjectName("burn_image");
  burn_->setEnabled(false);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("image_progress");
  // Progress arrives as a fraction and is shown in thousandths: 0.5 becomes 500.
  bar_->setRange(0, 1000);
  bar_->setValue(0);
  status_ = new QLabel(this);
  status_->setObjectName("image_status");
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  played_ = new QListWidget(this);
  played_->setObjectName("image_check");
  played_->setMaximumHeight(120);
  played_->hide();
  auto* row = new QHBoxLayout;
  row->addWidget(make_);
  row->addWidget(bar_, 1);
  row->addWidget(cancel_);
  row->addWidget(burn_);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addLayout(row);
  box->addWidget(status_);
  box->addWidget(played_);
  connect(make_, &QPushButton::clicked, this, &ImagingPanel::start);
  connect(burn_, &QPushButton::clicked, this, [this] {
    burning_ = new BurnDialog(image_, checked_, this);
    // Deleting the dialog on close clears the guarded pointer burning_ and fires destroyed, which
    // is passed on as quiet.
    burning_->setAttribute(Qt::WA_DeleteOnClose);
    connect(burning_, &QObject::destroyed, this, &ImagingPanel::quiet);
    burning_->open();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // This only asks for the stop; the buttons change back when finished arrives.
    runner_.cancel();
    status_->setText(QStringLiteral("正在取消……"));
  });
  connect(&runner_, &ImageRunner::progressed, this, [this](double f, const QString& what) {
    bar_->setValue(static_cast<int>(f * 1000));
    // Removes the colour an earlier problem or disc note left behind.
    status_->setStyleSheet({});
    status_->setText(what);
  });
  connect(&runner_, &ImageRunner::finished, this,
          [this](bool ok, bool cancelled, const QString& message, const QStringList& played) {
            make_->setEnabled(true);
            cancel_->setEnabled(false);
            // What the player's check played, failed steps marked, whether or not the image was placed.
            played_->clear();
            played_->addItems(played);
            played_->setVisible(!played.isEmpty());
            if (!played.isEmpty()) played_->scrollToBottom();
            if (ok) {
              // Without an identity the burn button stays disabled, even though the image was
              // made.
              checked_ = image_identity(image_);
              burn_->setEnabled(checked_.has_value());
              bar_->setValue(1000);
              // The image is made; what it needs of a disc is said under it.
              if (!message.isEmpty()) {
                status_->setStyleSheet("color: #a04000; font-weight: bold;");
                status_->setText(status_->text() + "\n" + message);
              }
            } else {
              bar_->setValue(0);
              // A cancelled run is no problem, so its message is shown in the plain style.
              show_message(message, !cancelled);
            }
            emit done(ok);
            emit quiet();
          });
}

void ImagingPanel::set_job(ImageJob job, std::function<ImageRun()> make_run) {
  job_ = std::move(job);
  make_run_ = std::move(make_run);
}

// During a run the button stays disabled even for a good disc, and the finished handler enables it
// again.
void ImagingPanel::set_enabled_for_disc(bool ok) { make_->setEnabled(ok && !runner_.running()); }

bool ImagingPanel::busy() const { return runner_.running() || (burning_ && burning_->busy()); }

void ImagingPanel::cancel() {
  runner_.cancel();
  // The dialog stops its burn and closes once it has stopped.
  if (burning_) burning_->close();
}

void ImagingPanel::forget_image() {
  image_.clear();
  checked_.reset();
  burn_->setEnabled(false);
}

void ImagingPanel::show_message(const QString& text, bool problem) {
  status_->setStyleSheet(problem ? "color: #c00000; font-weight: bold;" : "");
  status_->setText(text);
}

void ImagingPanel::start() {
  // Does nothing before set_job() has given a job, or while a run is going.
  if (!job_ || runner_.running()) return;
  make_->setEnabled(false);
  cancel_->setEnabled(true);
  bar_->setValue(0);
  played_->clear();
  played_->hide();
  // Dropped before the run begins, so a failed or cancelled run leaves nothing to burn.
  checked_.reset();
  burn_->setEnabled(false);
  ImageRun run = make_run_();
  // Copied before the run is moved away, because the finished handler still needs the path.
  image_ = run.image;
  runner_.start(job_, std::move(run));
}

}  // namespace lumauth
