#include "app/work_panel.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimerEvent>

#include <cmath>

#include "core/encoding.h"

namespace lum {

namespace {
constexpr int kDots = 12;
constexpr int kStepMs = 80;
}  // namespace

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromUtf8("工作图片"));
  setAttribute(Qt::WA_TranslucentBackground);
}

void BusyIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(width() / 2.0, height() / 2.0);
  const double side = std::min(width(), height());
  const double ring = side * 0.34, dot = side * 0.075;
  for (int i = 0; i < kDots; ++i) {
    // The leading dot is darkest; the trail fades behind it.
    int age = (step_ - i + kDots) % kDots;
    QColor c(48, 104, 170);
    c.setAlphaF(1.0 - age * (0.85 / kDots));
    double a = 2 * M_PI * i / kDots - M_PI / 2;
    QPointF at(centre.x() + ring * std::cos(a), centre.y() + ring * std::sin(a));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(at, dot * (1.0 - age * 0.03), dot * (1.0 - age * 0.03));
  }
}

void BusyIndicator::showEvent(QShowEvent*) {
  if (!timer_) timer_ = startTimer(kStepMs);
}

void BusyIndicator::hideEvent(QHideEvent*) {
  if (timer_) killTimer(timer_);
  timer_ = 0;
}

void BusyIndicator::timerEvent(QTimerEvent* e) {
  if (e->timerId() != timer_) return;
  step_ = (step_ + 1) % kDots;
  update();
}

WorkPanel::WorkPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QString::fromUtf8("工作提示框"));
  setFrameShape(QFrame::Box);
  picture_ = new BusyIndicator(this);
  picture_->setGeometry(1, 1, 48, 48);
  label_ = new QLabel(this);
  label_->setObjectName(QString::fromUtf8("工作标签"));
  label_->setGeometry(49, 1, 615, 50);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFrame::hide();
}

void WorkPanel::show() {
  QFrame::show();
  raise();
}

void WorkPanel::hide() { QFrame::hide(); }

void WorkPanel::set_text(const std::string& text) { label_->setText(to_qstring(text)); }

std::string WorkPanel::text() const { return from_qstring(label_->text()); }

void WorkPanel::process_events() { QCoreApplication::processEvents(); }

}  // namespace lum
