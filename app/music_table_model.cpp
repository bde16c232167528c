/*
 * Presents a MusicList to Qt as a flat table, reading each cell from the list on demand and
 * keeping no copy. Edits to the check box go straight to the list. Changes come back through a
 * listener that the constructor registers and the destructor removes, so the list must outlive the
 * model.
 */
#include "app/music_table_model.h"

#include "core/encoding.h"

namespace lum {

namespace {

// A tool's error text may hold line breaks; a cell is shown on one line
// whatever it holds, or every row of the list would grow with it.
QString one_line(QString s) {
  // The pair goes first; otherwise "\r\n" would end up as two spaces.
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return s;
}

}  // namespace

const int MusicTableModel::kColumnWidths[kMusicColumnCount] = {60, 220, 90, 60, 60,
                                                               50, 70, 75, 75, 80};

QString MusicTableModel::header_text(int column) {
  static const char* const kHeaders[kMusicColumnCount] = {
      "编号", "文件名称", " 工作状态 ", "大小(M)", " 格式 ",
      "声道", "播放时间", "比特(bits)", "码率(kbps)", "采样率(kHz)"};
  return QString::fromUtf8(kHeaders[column]);
}

MusicTableModel::MusicTableModel(MusicList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {
  MusicList::Listener listener;
  listener.reset = [this] {
    beginResetModel();
    endResetModel();
  };
  listener.cell = [this](int row, int col) {
    // A negative column is mapped to column 0, since index() would return an invalid index for it.
    QModelIndex at = index(row, col < 0 ? 0 : col);
    emit dataChanged(at, at);
  };
  list_.set_listener(std::move(listener));
}

// The listener's lambdas hold this model's address, so they must be gone before the model is.
MusicTableModel::~MusicTableModel() { list_.set_listener({}); }

int MusicTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children in a flat table.
  return parent.isValid() ? 0 : list_.row_count();
}

int MusicTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kMusicColumnCount;
}

QVariant MusicTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= list_.row_count()) return {};
  // The path cell repeats its text as a tooltip; other columns have none.
  if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && index.column() == kColPath))
    return one_line(to_qstring(list_.cell(index.row(), index.column())));
  if (role == Qt::CheckStateRole && index.column() == kColNumber)
    return list_.is_checked(index.row()) ? Qt::Checked : Qt::Unchecked;
  return {};
}

bool MusicTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || index.column() != kColNumber) return false;
  // Only Qt::Checked sets the mark; a partial state counts as unchecked. No dataChanged is emitted
  // here, as that signal comes from the listener.
  list_.set_checked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags MusicTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == kColNumber) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant MusicTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < kMusicColumnCount)
    return header_text(section);
  return {};
}

}  // namespace lum
