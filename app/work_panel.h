#pragma once
// "工作提示框": the progress panel laid over the list while a command runs,
// with its turning busy picture "工作图片" and the progress text "工作标签".
#include <QFrame>
#include <QLabel>

#include "core/i_work_panel.h"

namespace lum {

// A painted ring of dots that turns while it is visible; its timer stops
// when it is hidden, so an idle window costs nothing.
class BusyIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit BusyIndicator(QWidget* parent = nullptr);
  int step() const { return step_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void timerEvent(QTimerEvent*) override;

 private:
  int step_ = 0;
  int timer_ = 0;
};

class WorkPanel : public QFrame, public IWorkPanel {
  Q_OBJECT
 public:
  explicit WorkPanel(QWidget* parent = nullptr);

  // IWorkPanel. show() also lifts the panel above the list it covers.
  void show() override;
  void hide() override;
  void set_text(const std::string& text) override;
  std::string text() const override;
  void process_events() override;

  QLabel* label() const { return label_; }
  BusyIndicator* picture() const { return picture_; }

 private:
  BusyIndicator* picture_;
  QLabel* label_;
};

}  // namespace lum
