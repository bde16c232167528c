#pragma once
// Shows a MusicList in a Qt view: ten text columns, the check box in front
// of the number. The list stays the single owner of the data; the model
// follows its change notifications.
#include <QAbstractTableModel>

#include "musiclist/music_list.h"

namespace lum {

class MusicTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit MusicTableModel(MusicList& list, QObject* parent = nullptr);
  ~MusicTableModel() override;

  static const int kColumnWidths[kMusicColumnCount];
  static QString header_text(int column);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  MusicList& list_;
};

}  // namespace lum
