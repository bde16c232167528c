/*
 * Shows a running command's progress over a list: a turning ring of dots, a text, a position and a
 * percentage bar. For each row, begin_row sets the position, empties the bar and scrolls the list
 * so the row can be seen beside the panel; set_progress then fills the bar. Scrolling needs the
 * list to have been given through cover. The ring turns by timer, so it moves during long work
 * only when events are processed.
 */
#include "app/work_panel.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

#include "app/row_in_sight.h"
#include "core/encoding.h"

namespace lum {

namespace {
constexpr int kDots = 12;
// Twelve steps of 80 ms make one turn in just under a second.
constexpr int kStepMs = 80;
constexpr int kBarWidth = 180;
constexpr int kPositionWidth = 84;
constexpr int kGap = 8;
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
  // The ring radius plus the largest dot radius is 0.415 of the side, less than half, so no dot is
  // cut off.
  const double ring = side * 0.34, dot = side * 0.075;
  for (int i = 0; i < kDots; ++i) {
    // The leading dot is darkest; the trail fades behind it.
    int age = (step_ - i + kDots) % kDots;
    QColor c(48, 104, 170);
    // Opacity falls from 1.0 at age 0 to about 0.22 at age 11, so the oldest dot stays faintly
    // visible.
    c.setAlphaF(1.0 - age * (0.85 / kDots));
    // The quarter turn back puts dot 0 at the top; with y growing downwards, the dots then follow
    // clockwise.
    double a = 2 * M_PI * i / kDots - M_PI / 2;
    QPointF at(centre.x() + ring * std::cos(a), centre.y() + ring * std::sin(a));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(at, dot * (1.0 - age * 0.03), dot * (1.0 - age * 0.03));
  }
}

void BusyIndicator::showEvent(QShowEvent*) {
  // Zero means no timer is running. The check keeps a repeated show event from starting a second
  // one whose id would be lost.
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
  // A ground of its own: over the disc window's canvas the texts would
  // stand on whatever background the design has.
  setAutoFillBackground(true);
  QPalette ground = palette();
  ground.setColor(QPalette::Window, QColor(250, 250, 246));
  ground.setColor(QPalette::WindowText, QColor(24, 24, 24));
  setPalette(ground);
  picture_ = new BusyIndicator(this);
  picture_->setGeometry(1, 1, 48, 48);
  label_ = new QLabel(this);
  label_->setObjectName(QString::fromUtf8("工作标签"));
  label_->setGeometry(49, 1, 615, 50);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  position_ = new QLabel(this);
  position_->setObjectName(QString::fromUtf8("工作位置"));
  position_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QString::fromUtf8("工作进度"));
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(true);
  // Without this the panel would appear together with its parent. The base call is enough, as the
  // position and bar are still empty.
  QFrame::hide();
}

void WorkPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  lay_out();
}

void WorkPanel::lay_out() {
  // [busy picture][text ...][3 / 12][bar]
  const int h = height();
  // Widths are given out from the right. At width 664 the bar starts at 476, the position at 384,
  // and the text from 49 keeps 327. On a narrower panel the text shrinks first.
  const int bar_x = std::max(label_->x(), width() - kGap - kBarWidth);
  bar_->setGeometry(bar_x, (h - 20) / 2, std::max(0, width() - kGap - bar_x), 20);
  const int position_x = std::max(label_->x(), bar_x - kGap - kPositionWidth);
  position_->setGeometry(position_x, 1, bar_x - kGap - position_x, h - 2);
  label_->setGeometry(label_->x(), 1, std::max(0, position_x - kGap - label_->x()), h - 2);
}

void WorkPanel::show() {
  QFrame::show();
  raise();
}

void WorkPanel::hide() {
  QFrame::hide();
  // The next command starts with an empty position and bar.
  position_->clear();
  bar_->setValue(0);
}

void WorkPanel::set_text(const std::string& text) { label_->setText(to_qstring(text)); }

std::string WorkPanel::text() const { return from_qstring(label_->text()); }

// Handlers for clicks and timers run inside this call, so a caller's state may have changed when
// it returns.
void WorkPanel::process_events() { QCoreApplication::processEvents(); }

void WorkPanel::begin_row(int row, int index, int count) {
  position_->setText(QStringLiteral("%1 / %2").arg(index).arg(count));
  bar_->setValue(0);
  keep_row_in_sight(row);
}

void WorkPanel::cover(QAbstractItemView* list) { list_ = list; }

// QProgressBar ignores values outside its range, so without the clamp 101 would leave the bar
// where it was.
void WorkPanel::set_progress(int percent) { bar_->setValue(std::clamp(percent, 0, 100)); }

void WorkPanel::keep_row_in_sight(int row) {
  // The list pointer becomes null by itself when the list is destroyed.
  if (!list_ || !list_->model() || row < 0 || row >= list_->model()->rowCount()) return;
  QScrollBar* bar = list_->verticalScrollBar();
  const QRect rect = list_->visualRect(list_->model()->index(row, 0));
  if (rect.height() <= 0) return;
  // Per-row scrolling counts rows; the arithmetic works in pixels.
  const bool per_row = list_->verticalScrollMode() == QAbstractItemView::ScrollPerItem;
  // With rows 20 pixels high, a scroll value of 5 rows becomes 100 pixels. This takes every row to
  // be as high as this one.
  const int unit = per_row ? rect.height() : 1;

  ListScrollState state;
  state.viewport_height = list_->viewport()->height();
  state.scroll = bar->value() * unit;
  state.max_scroll = bar->maximum() * unit;
  state.step = unit;
  if (isVisible()) {
    // Going through global coordinates works whichever parents the panel and the list have.
    const QRect band(list_->viewport()->mapFromGlobal(mapToGlobal(QPoint(0, 0))), size());
    state.cover_top = band.top();
    // QRect::bottom() is the last row of pixels inside, so one more gives the end just past the
    // panel.
    state.cover_bottom = band.bottom() + 1;
  }
  // visualRect is relative to the viewport; adding the scroll gives the row's place in the whole
  // list.
  const int target = scroll_to_show_row(rect.top() + state.scroll, rect.height(), state);
  bar->setValue(target / unit);
}

}  // namespace lum
