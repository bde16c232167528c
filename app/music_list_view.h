#pragma once
// The music list's view, "文件表": a report-style list with a check box per
// row. Files dropped from the desktop arrive through its drop target
// "拖放对象". Its order is the disc's order, so the user arranges it here:
// Delete (or the menu's 删除所选) removes the selected rows, Ctrl+Up and
// Ctrl+Down (or 上移, 下移) move the current row, and a row dragged onto
// another takes that one's place.
#include <QTreeView>
#include <string>
#include <vector>

namespace lum {

class MusicListView : public QTreeView {
  Q_OBJECT
 public:
  explicit MusicListView(QWidget* parent = nullptr);

  // Widens the path column to its longest text.
  void fit_path_column();

 signals:
  // Full paths (GBK) of the dropped files and folders, in dropped order.
  void files_dropped(const std::vector<std::string>& paths);
  // A double-click anywhere on the list, rows or empty area.
  void double_clicked();
  // The rows to remove, and a row to move to another place.
  void remove_requested(const std::vector<int>& rows);
  void move_requested(int from, int to);

 public:
  // The selected rows, in list order.
  std::vector<int> selected_rows() const;
  // Asks to move the current row one place up (-1) or down (1).
  void move_current(int step);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int drag_row_ = -1;  // the row the left button went down on
  QPoint drag_start_;
  bool dragging_ = false;
};

}  // namespace lum
