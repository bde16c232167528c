#pragma once
// The design area (外形框1) of the disc window as the designer fills it: the
// design canvas with its logo strip and labels, the picture canvas with its
// logo strip, and the eight handles. It keeps the widgets in step with the
// DesignerModel and passes the pointer's requests on as signals.
#include <QObject>
#include <QPoint>
#include <array>
#include <map>

#include "app/designer_views.h"
#include "designer/designer_model.h"

class QFrame;

namespace lum {

class DesignerSurface : public QObject {
  Q_OBJECT
 public:
  DesignerSurface(DesignerModel& model, QFrame* area);

  CanvasView* design_canvas() const { return design_canvas_; }
  CanvasView* picture_canvas() const { return picture_canvas_; }
  LogoView* design_logo() const { return design_logo_; }
  LogoView* picture_logo() const { return picture_logo_; }
  LabelView* label_view(int id) const;
  HandleView* handle_view(Handle h) const { return handles_[static_cast<int>(h)]; }

  // The canvases fill the area (or keep their fixed size), the logo strips
  // lie along their bottom edges.
  void lay_out();
  // Keeps the canvases at this size whatever the area's (they fill the
  // area until this is called).
  void fix_canvas_size(QSize size);
  // Shows the model again.
  void sync();

 signals:
  void label_released();                 // load the style controls
  void menu_requested(QPoint global);    // open the label menu
  void colour_picked(uint32_t rgb);      // set the colour chooser
  void apply_picked_colour();            // colour the selected label

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSize fixed_size_;
  LabelView* make_label_view(int id);

  DesignerModel& model_;
  QFrame* area_;
  CanvasView* design_canvas_;
  CanvasView* picture_canvas_;
  LogoView* design_logo_;
  LogoView* picture_logo_;
  std::map<int, LabelView*> labels_;
  std::array<HandleView*, kHandleCount> handles_{};
};

}  // namespace lum
