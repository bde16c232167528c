#pragma once
// The music list's view, "文件表": a report-style list with a check box per
// row. Files dropped from the desktop arrive through its drop target
// "拖放对象".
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

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace lum
