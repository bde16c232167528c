#pragma once
// The designer's pieces on the screen: the two canvases, their logo strips,
// the text labels and the eight handles. Each shows a part of the
// DesignerModel and paints with the same code as the captures; the pointer
// work (pressing, dragging, hovering) is turned into the model's operations.
#include <QPoint>
#include <QWidget>

#include "designer/designer_model.h"

namespace lum {

// 图片框1 / 图片框2: the canvas's picture stretched, or its plain colour. A
// press outside the labels picks the colour under the pointer; a double
// click applies the picked colour to the selected label.
class CanvasView : public QWidget {
  Q_OBJECT
 public:
  CanvasView(DesignerModel& model, CanvasKind kind, QWidget* parent);
  CanvasKind kind() const { return kind_; }

 signals:
  void colour_picked(uint32_t rgb);
  void apply_picked_colour();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  DesignerModel& model_;
  CanvasKind kind_;
};

// LOGO图片框1 / LOGO图片框2: the logo picture with its transparency,
// stretched to the strip. Presses fall through to the canvas beneath.
class LogoView : public QWidget {
  Q_OBJECT
 public:
  LogoView(DesignerModel& model, CanvasKind kind, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  DesignerModel& model_;
  CanvasKind kind_;
};

// A piece the pointer drags with the left button: a label (moving it) or a
// handle (resizing the selected label). The box the label had when pressed
// and the pointer's way since give its box while the drag lasts; releasing
// ends the move or resize in the model.
class DraggedPiece : public QWidget {
  Q_OBJECT
 protected:
  DraggedPiece(DesignerModel& model, QWidget* parent) : QWidget(parent), model_(model) {}
  // A press other than a drag's start (the label menu) may be handled here;
  // returns the label a left press drags, or nullptr.
  virtual const DesignLabel* pressed(QMouseEvent* e) = 0;
  virtual Box dragged_box(const Box& start, QPoint offset) const = 0;
  // The pointer moved over the piece with no drag under way.
  virtual void hovered() {}
  // A drag ended (after the model placed the handles).
  virtual void dropped() {}

  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

  DesignerModel& model_;

 private:
  int target_ = 0;  // the dragged label; 0 while no drag is under way
  QPoint press_global_;
  Box start_{};
};

// One DesignLabel: its text over whatever lies beneath, no background.
class LabelView : public DraggedPiece {
  Q_OBJECT
 public:
  LabelView(DesignerModel& model, int label_id, QWidget* parent);
  int label_id() const { return id_; }
  // Geometry, visibility and pointer shape from the model.
  void sync();

 signals:
  void released();               // a move ended: the style controls follow
  void menu_requested(QPoint global);
  void apply_picked_colour();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  const DesignLabel* pressed(QMouseEvent* e) override;
  Box dragged_box(const Box& start, QPoint offset) const override;
  void hovered() override { model_.place_handles(); }
  void dropped() override { emit released(); }

 private:
  int id_;
};

// One of the eight 5 by 5 handles; dragging it resizes the selected label
// from its edge or corner.
class HandleView : public DraggedPiece {
  Q_OBJECT
 public:
  HandleView(DesignerModel& model, Handle handle, QWidget* parent);
  Handle handle() const { return handle_; }
  void sync();

 protected:
  void paintEvent(QPaintEvent*) override;
  const DesignLabel* pressed(QMouseEvent* e) override;
  Box dragged_box(const Box& start, QPoint offset) const override;

 private:
  Handle handle_;
};

}  // namespace lum
