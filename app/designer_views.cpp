/*
 * Paints the pieces from the model and turns pointer events into model calls. The widgets keep no
 * copy of a label's text or looks: painting reads the model, and sync() carries position and
 * visibility over, so it must run after the model changes. A drag begins when pressed() names a
 * label, recomputes the box on each move from what the press stored, and ends with the left
 * button's release.
 */
#include "app/designer_views.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/encoding.h"
#include "designer/canvas_render.h"

namespace lum {

namespace {
QColor colour_of(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
// Packs as 0xRRGGBB and drops the alpha: red 255, green 128, blue 0 gives 0xFF8000, which
// colour_of splits up again.
uint32_t rgb_of(QRgb c) { return (uint32_t(qRed(c)) << 16) | (uint32_t(qGreen(c)) << 8) | qBlue(c); }
}  // namespace

// --- CanvasView ---

CanvasView::CanvasView(DesignerModel& model, CanvasKind kind, QWidget* parent)
    : QWidget(parent), model_(model), kind_(kind) {
  // Qt then skips erasing the background, so paintEvent has to fill the whole rectangle in both of
  // its branches.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const Canvas& c = model_.canvas(kind_);
  if (c.picture.isNull()) {
    p.fillRect(rect(), colour_of(kCanvasColor));
  } else {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), c.picture);
  }
}

void CanvasView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // The colour the design area shows there: picture, logo and labels.
  QImage shown = render_canvas(model_, kind_);
  QPoint at = e->position().toPoint();
  // pixel() needs a position inside the image, so a press beyond the rendered canvas picks
  // nothing.
  if (shown.rect().contains(at)) emit colour_picked(rgb_of(shown.pixel(at)));
}

// Qt delivers the first click's press before this event, so colour_picked has already gone out for
// the same spot.
void CanvasView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit apply_picked_colour();
}

// --- LogoView ---

LogoView::LogoView(DesignerModel& model, CanvasKind kind, QWidget* parent)
    : QWidget(parent), model_(model), kind_(kind) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LogoView::paintEvent(QPaintEvent*) {
  const Canvas& c = model_.canvas(kind_);
  if (c.logo.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rect(), c.logo);
}

// --- DraggedPiece ---

void DraggedPiece::mousePressEvent(QMouseEvent* e) {
  const DesignLabel* l = pressed(e);
  if (!l) return;
  target_ = l->id;
  // Global, because the widget itself moves during the drag and a local position would shift with
  // it.
  press_global_ = e->globalPosition().toPoint();
  start_ = {l->left, l->top, l->width, l->height};
}

void DraggedPiece::mouseMoveEvent(QMouseEvent* e) {
  if (!target_) {
    hovered();
    return;
  }
  // Measured from the press, not from the last move, so steps don't add up: pressed at x 100 with
  // left 10, the pointer at 130 gives 40 and then at 120 gives 30.
  model_.set_label_box(target_, dragged_box(start_, e->globalPosition().toPoint() - press_global_));
}

void DraggedPiece::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !target_) return;
  // Cleared first, so a move arriving while the handlers below run counts as hovering and not as
  // dragging.
  target_ = 0;
  model_.release_label();
  dropped();
}

// --- LabelView ---

LabelView::LabelView(DesignerModel& model, int label_id, QWidget* parent)
    : DraggedPiece(model, parent), id_(label_id) {
  setMouseTracking(true);  // hovering places the handles
  sync();
}

void LabelView::sync() {
  const DesignLabel* l = model_.label(id_);
  if (!l) return;
  // Qt gets no negative size: a width of -3 in the model is shown as 0.
  setGeometry(l->left, l->top, std::max(0, l->width), std::max(0, l->height));
  setVisible(l->visible);
  setCursor(l->is_system() ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

void LabelView::paintEvent(QPaintEvent*) {
  const DesignLabel* l = model_.label(id_);
  if (!l) return;
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The offset cancels the label's place on the canvas, as this painter starts at the widget's own
  // corner: a label at 40, 20 passes -40, -20.
  paint_label(p, *l, -l->left, -l->top);
}

const DesignLabel* LabelView::pressed(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    emit menu_requested(e->globalPosition().toPoint());
    return nullptr;
  }
  if (e->button() != Qt::LeftButton) return nullptr;
  model_.press_label(id_);
  // Looked up after press_label, so the drag starts from the box as that call left it; null means
  // no drag.
  return model_.label(id_);
}

Box LabelView::dragged_box(const Box& start, QPoint d) const {
  return {start.x + d.x(), start.y + d.y(), start.w, start.h};
}

void LabelView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit apply_picked_colour();
}

// --- HandleView ---

HandleView::HandleView(DesignerModel& model, Handle handle, QWidget* parent)
    : DraggedPiece(model, parent), handle_(handle) {
  setObjectName(QString::fromUtf8(handle_name(handle)));
  resize(kHandleSize, kHandleSize);
  switch (handle) {
    case Handle::TopLeft:
    case Handle::BottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case Handle::TopRight:
    case Handle::BottomLeft: setCursor(Qt::SizeBDiagCursor); break;
    case Handle::MidLeft:
    case Handle::MidRight: setCursor(Qt::SizeHorCursor); break;
    default: setCursor(Qt::SizeVerCursor); break;
  }
  hide();
}

void HandleView::sync() {
  const HandleSpot& s = model_.handles()[static_cast<int>(handle_)];
  move(s.left, s.top);
  setVisible(s.shown);
  // Lifts the handle over sibling widgets, which would otherwise cover it and take its presses.
  if (s.shown) raise();
  update();
}

void HandleView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), colour_of(model_.handle_color()));
}

// The drag keeps this label's id, so later moves go to it even if the selection changes meanwhile.
const DesignLabel* HandleView::pressed(QMouseEvent* e) {
  return e->button() == Qt::LeftButton ? model_.selected() : nullptr;
}

Box HandleView::dragged_box(const Box& start, QPoint d) const {
  return resized_box(start, handle_, d.x(), d.y());
}

}  // namespace lum
