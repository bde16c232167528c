#include "thumbnails.h"

#include <QPainter>

#include "core/encoding.h"

namespace lumauth {

QPixmap thumbnail(const std::string& gbk_path, int width, int height) {
  QPixmap picture;
  if (!gbk_path.empty() && picture.load(QString::fromStdString(lum::gbk_to_utf8(gbk_path))))
    return picture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPixmap none(width, height);
  none.fill(QColor(70, 70, 70));
  QPainter p(&none);
  p.setPen(QColor(150, 150, 150));
  p.drawLine(0, 0, width, height);
  p.drawLine(0, height, width, 0);
  return none;
}

}  // namespace lumauth
