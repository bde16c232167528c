#include "app/music_list_view.h"

#include <QDragEnterEvent>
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
          paths.push_back(utf8_to_gbk(std::string_view(path.constData(), path.size())));
        }
        e->acceptProposedAction();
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
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTextElideMode(Qt::ElideNone);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->installEventFilter(new FileDropTarget(this));
}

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

}  // namespace lum
