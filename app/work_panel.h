#pragma once
// "工作提示框": the progress panel laid over the list while a command runs,
// with its turning busy picture "工作图片", the progress text "工作标签", the
// position in the run "工作位置" ("3 / 12") and the current row's progress
// bar "工作进度".
#include <QFrame>
#include <QLabel>
#include <QPointer>

class QAbstractItemView;
class QProgressBar;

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
  void begin_row(int row, int index, int count) override;
  void set_progress(int percent) override;

  // The list the panel lies over, which begin_row scrolls.
  void cover(QAbstractItemView* list);

  // Places the panel's parts for its width (the window calls it when it
  // sizes the panel, shown or not).
  void lay_out();

  QLabel* label() const { return label_; }
  QLabel* position() const { return position_; }
  QProgressBar* bar() const { return bar_; }
  BusyIndicator* picture() const { return picture_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void keep_row_in_sight(int row);

  BusyIndicator* picture_;
  QLabel* label_;
  QLabel* position_;
  QProgressBar* bar_;
  QPointer<QAbstractItemView> list_;
};

}  // namespace lum
