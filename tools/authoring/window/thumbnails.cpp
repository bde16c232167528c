/*
 * Fits a picture into a box with its proportions kept, or draws a placeholder filling the box.
 */
#include "thumbnails.h"

#include <QPainter>

namespace lumauth {

QPixmap thumbnail(const QImage& picture, int width, int height) {
  // A 400 by 200 picture in a 96 by 77 box becomes 96 by 48.
  if (!picture.isNull())
    return QPixmap::fromImage(picture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  QPixmap none(width, height);
  none.fill(QColor(70, 70, 70));
  QPainter p(&none);
  p.setPen(QColor(150, 150, 150));
  p.drawLine(0, 0, width, height);
  p.drawLine(0, height, width, 0);
  return none;
}

}  // namespace lumauth
