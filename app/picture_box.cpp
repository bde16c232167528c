/*
 * Holds one image and an optional fill colour, and each change schedules a repaint. Painting
 * prefers the image, then the colour, and with neither draws nothing; load() decodes into a local
 * image first.
 */
#include "app/picture_box.h"

#include <QPainter>

namespace lum {

void PictureBox::set_image(const QImage& image) {
  image_ = image;
  update();
}

bool PictureBox::load(const QByteArray& bytes) {
  QImage image;
  if (!image.loadFromData(bytes)) return false;
  set_image(image);
  return true;
}

void PictureBox::clear() { set_image(QImage()); }

void PictureBox::set_fill(std::optional<QColor> fill) {
  fill_ = fill;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (image_.isNull()) {
    if (fill_) p.fillRect(rect(), *fill_);
    return;
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rect(), image_);
}

}  // namespace lum
