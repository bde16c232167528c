/*
 * Turns mouse, keyboard, menu and drop input on the music list into signals, and changes no list
 * data itself. Input reaches it by two paths: an event filter on the viewport handles files from
 * outside, while the overridden event handlers cover deletion, reordering and double-clicks.
 * Carrying a row with the mouse is tracked by hand in three fields: the press sets them, the move
 * turns a press into a drag, and the release clears them and asks for the move.
 */
#include "app/music_list_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

#include "app/music_table_model.h"
#include "core/encoding.h"

namespace lum {

namespace {

// Takes file drops off the view's viewport; the view's own drag and drop
// handling (moving rows) is not wanted.
class FileDropTarget : public QObject {
 public:
  FileDropTarget(MusicListView* view) : QObject(view), view_(view) {
    setObjectName(QString::fromUtf8("拖放对象"));
  }

 protected:
  // Returning true ends the event here, so the tree view's own drop code never sees it. Other
  // events return false and go on as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        if (e->mimeData()->hasUrls()) e->acceptProposedAction();
        else e->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        std::vector<std::string> paths;
        for (const QUrl& url : e->mimeData()->urls()) {
          if (!url.isLocalFile()) continue;
          // A folder may come with a closing "/"; its name is what the
          // extension test must see, as for any other dropped item. The
          // path's own bytes are taken from the address, so a name that is
          // not UTF-8 arrives as it is on disk.
          QByteArray path = QByteArray::fromPercentEncoding(
              url.path(QUrl::FullyEncoded).toLatin1());
          while (path.size() > 1 && path.endsWith('/')) path.chop(1);
          // "/music/Album/" has become "/music/Album" by now, while a bare "/" is kept by the size
          // test.
          paths.push_back(utf8_to_gbk(std::string_view(path.constData(), path.size())));
        }
        e->acceptProposedAction();
        // Addresses that are not local files were skipped above, so the list can be empty and
        // receivers must cope with that.
        emit view_->files_dropped(paths);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  MusicListView* view_;
};

}  // namespace

MusicListView::MusicListView(QWidget* parent) : QTreeView(parent) {
  setObjectName(QString::fromUtf8("文件表"));
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);  // keeps ten thousand rows cheap
  setAlternatingRowColors(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Whole-row selection matters to selected_rows(), because Qt's selectedRows() reports only rows
  // selected in all their columns.
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTextElideMode(Qt::ElideNone);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  // Drag events go to the viewport, not to the view, so the filter sits there. The view is the
  // filter's parent and deletes it.
  viewport()->installEventFilter(new FileDropTarget(this));
}

// Measures the header and each row's text in column 1, so the cost grows with the list. Texts are
// not elided in this view, so a narrower column would cut them off.
void MusicListView::fit_path_column() {
  auto* m = model();
  if (!m) return;
  const QFontMetrics fm(font());
  int widest = fm.horizontalAdvance(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString());
  const int rows = m->rowCount();
  for (int r = 0; r < rows; ++r)
    widest = std::max(widest, fm.horizontalAdvance(m->index(r, 1).data().toString()));
  // Room for the cell's margins on both sides.
  setColumnWidth(1, widest + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12);
}

void MusicListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeView::mouseDoubleClickEvent(event);
  emit double_clicked();
}

std::vector<int> MusicListView::selected_rows() const {
  std::vector<int> rows;
  if (!selectionModel()) return rows;
  for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
  // The selection model gives rows in no promised order, so they are sorted ascending here.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Without a current row, row() is -1 and nothing happens. A step past either end is dropped too:
// with 5 rows, row 4 and step 1 give 5, which is not below the row count.
void MusicListView::move_current(int step) {
  const int row = currentIndex().row();
  if (row < 0 || !model()) return;
  const int to = row + step;
  if (to >= 0 && to < model()->rowCount()) emit move_requested(row, to);
}

void MusicListView::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (event->key() == Qt::Key_Delete) {
    // Delete is consumed even when nothing is selected. The Ctrl+arrow cases also keep the key
    // from the base class, which would otherwise move the current row or scroll.
    if (auto rows = selected_rows(); !rows.empty()) emit remove_requested(rows);
  } else if (ctrl && event->key() == Qt::Key_Up) {
    move_current(-1);
  } else if (ctrl && event->key() == Qt::Key_Down) {
    move_current(1);
  } else {
    QTreeView::keyPressEvent(event);
  }
}

void MusicListView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.setObjectName(QString::fromUtf8("文件表菜单"));
  const std::vector<int> rows = selected_rows();
  QAction* remove = menu.addAction(QString::fromUtf8("删除所选曲目"));
  remove->setEnabled(!rows.empty());
  // The rows are copied when the menu opens, so the removal covers what was selected then. The two
  // move entries look up the current row only when triggered, and move that one row even if
  // several are selected.
  connect(remove, &QAction::triggered, this, [this, rows] { emit remove_requested(rows); });
  menu.addSeparator();
  connect(menu.addAction(QString::fromUtf8("上移")), &QAction::triggered, this,
          [this] { move_current(-1); });
  connect(menu.addAction(QString::fromUtf8("下移")), &QAction::triggered, this,
          [this] { move_current(1); });
  menu.exec(event->globalPos());
}

void MusicListView::mousePressEvent(QMouseEvent* event) {
  QTreeView::mousePressEvent(event);
  dragging_ = false;
  // Another button, or a press where there is no row, leaves -1 here, and mouseMoveEvent then
  // starts no drag. Pressing a second button during a drag cancels it the same way.
  drag_row_ = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
  drag_start_ = event->position().toPoint();
}

void MusicListView::mouseMoveEvent(QMouseEvent* event) {
  if (drag_row_ >= 0 && (event->buttons() & Qt::LeftButton)) {
    // Small jitters during a click must not become a drag. With a start distance of 10, a move of
    // 6 across and 4 down is just enough.
    if (!dragging_ && (event->position().toPoint() - drag_start_).manhattanLength() >=
                          QApplication::startDragDistance()) {
      dragging_ = true;
      viewport()->setCursor(Qt::DragMoveCursor);
    }
    if (dragging_) return;  // no rubber-band selection while a row is carried
  }
  QTreeView::mouseMoveEvent(event);
}

void MusicListView::mouseReleaseEvent(QMouseEvent* event) {
  const bool dropped = dragging_ && event->button() == Qt::LeftButton;
  // The start row is saved before the fields are reset, and the reset comes before the signal, so
  // a receiver finds no drag in progress.
  const int from = drag_row_;
  dragging_ = false;
  drag_row_ = -1;
  viewport()->unsetCursor();
  if (dropped) {
    // Below the last row counts as the last place.
    int to = indexAt(event->position().toPoint()).row();
    if (to < 0 && model()) to = model()->rowCount() - 1;
    // With 5 rows, dragging row 1 below the list gives to = 4 and emits (1, 4); dropping row 4
    // there changes nothing and emits nothing.
    if (to >= 0 && to != from) emit move_requested(from, to);
    return;
  }
  QTreeView::mouseReleaseEvent(event);
}

}  // namespace lum
