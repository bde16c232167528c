/*
 * Keeps the widgets on the drawing area in step with the DesignerModel. The model's changed signal
 * leads to sync(), which adds, removes and restacks label views and shows or hides canvases and
 * logos; lay_out() handles sizes, at construction, on a resize or when a size is fixed. Mouse
 * signals from the views and from the area itself are passed on as the surface's own signals, so a
 * listener connects only here.
 */
#include "app/designer_surface.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>

#include "core/encoding.h"
#include "designer/canvas_render.h"

namespace lum {

namespace {
QString u(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

DesignerSurface::DesignerSurface(DesignerModel& model, QFrame* area)
    : QObject(area), model_(model), area_(area) {
  design_canvas_ = new CanvasView(model, CanvasKind::Design, area);
  design_canvas_->setObjectName(u("图片框1"));
  picture_canvas_ = new CanvasView(model, CanvasKind::Picture, area);
  picture_canvas_->setObjectName(u("图片框2"));
  design_logo_ = new LogoView(model, CanvasKind::Design, design_canvas_);
  design_logo_->setObjectName(u("LOGO图片框1"));
  picture_logo_ = new LogoView(model, CanvasKind::Picture, picture_canvas_);
  picture_logo_->setObjectName(u("LOGO图片框2"));
  // The handles are created after the canvases under the same parent, so they start out above
  // them.
  for (int n = 0; n < kHandleCount; ++n) handles_[n] = new HandleView(model, Handle(n), area);

  for (CanvasView* c : {design_canvas_, picture_canvas_}) {
    connect(c, &CanvasView::colour_picked, this, &DesignerSurface::colour_picked);
    connect(c, &CanvasView::apply_picked_colour, this, &DesignerSurface::apply_picked_colour);
  }
  area->installEventFilter(this);
  // Connected before the first lay_out() and sync(); the explicit sync() below creates views for
  // labels the model already holds.
  connect(&model, &DesignerModel::changed, this, &DesignerSurface::sync);
  lay_out();
  sync();
}

LabelView* DesignerSurface::label_view(int id) const {
  auto it = labels_.find(id);
  return it == labels_.end() ? nullptr : it->second;
}

LabelView* DesignerSurface::make_label_view(int id) {
  // The design canvas owns the view as its Qt parent; labels_ only finds it by id.
  auto* v = new LabelView(model_, id, design_canvas_);
  if (id == model_.album_label().id) v->setObjectName(u("专辑标签"));
  if (id == model_.track_label().id) v->setObjectName(u("曲目标签"));
  if (id == model_.base_label().id) v->setObjectName(u("基础标签"));
  // Every label shares the same handlers.
  connect(v, &LabelView::released, this, &DesignerSurface::label_released);
  connect(v, &LabelView::menu_requested, this, &DesignerSurface::menu_requested);
  connect(v, &LabelView::apply_picked_colour, this, &DesignerSurface::apply_picked_colour);
  labels_[id] = v;
  return v;
}

void DesignerSurface::fix_canvas_size(QSize size) {
  // From here on a resize of the area no longer changes the canvas size, as lay_out() prefers a
  // valid fixed size.
  fixed_size_ = size;
  lay_out();
}

void DesignerSurface::lay_out() {
  const QRect all(QPoint(0, 0), fixed_size_.isValid() ? fixed_size_ : area_->size());
  // The model gets the new size before it is asked for the logo box.
  model_.set_size(all.width(), all.height());
  for (CanvasView* c : {design_canvas_, picture_canvas_}) c->setGeometry(all);
  const Box b = model_.logo_box();
  for (LogoView* l : {design_logo_, picture_logo_}) l->setGeometry(b.x, b.y, b.w, b.h);
}

void DesignerSurface::sync() {
  // Labels the model no longer has go; new ones come; all follow the
  // model's stacking order.
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (!model_.label(it->first)) {
      // The view may be the one whose event led here.
      it->second->hide();
      it->second->deleteLater();
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
  for (const DesignLabel& l : model_.labels()) {
    LabelView* v = label_view(l.id);
    if (!v) v = make_label_view(l.id);
    v->sync();
    // Raising each view in list order leaves the last label on top, and puts the labels above the
    // logo, which shares their parent.
    v->raise();
  }
  const Canvas& d = model_.canvas(CanvasKind::Design);
  const Canvas& p = model_.canvas(CanvasKind::Picture);
  design_canvas_->setVisible(d.shown);
  picture_canvas_->setVisible(p.shown);
  design_logo_->setVisible(d.logo_shown);
  picture_logo_->setVisible(p.logo_shown);
  design_canvas_->update();
  picture_canvas_->update();
  design_logo_->update();
  picture_logo_->update();
  // Last, once the label views have been updated.
  for (HandleView* h : handles_) h->sync();
}

bool DesignerSurface::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_) {
    if (event->type() == QEvent::Resize) lay_out();
    // Presses on the area itself pick colours as the canvas does.
    if (event->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(event);
      // The press position can index the image directly because the canvas starts at the area's
      // top left corner; points beyond the image pick nothing.
      QImage shown = render_canvas(model_, CanvasKind::Design);
      QPoint at = e->position().toPoint();
      if (e->button() == Qt::LeftButton && shown.rect().contains(at)) {
        QRgb c = shown.pixel(at);
        // Packs the colour as 0xRRGGBB: red 0x12, green 0x34 and blue 0x56 give 0x123456.
        emit colour_picked((uint32_t(qRed(c)) << 16) | (uint32_t(qGreen(c)) << 8) | qBlue(c));
      }
    }
    // Qt delivers the first click of a double click as an ordinary press, so a left double click
    // has already picked the colour that is applied here.
    if (event->type() == QEvent::MouseButtonDblClick) emit apply_picked_colour();
  }
  // The base version returns false, so the area still receives the events seen here.
  return QObject::eventFilter(watched, event);
}

}  // namespace lum
