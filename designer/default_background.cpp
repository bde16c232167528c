/*
 * Paints a diagonal gradient, three glows and six ring outlines on the first call and returns that
 * same image from then on. QImage shares its pixels until one side writes, so a caller that draws
 * on its copy leaves the kept one unchanged.
 */
#include "designer/default_background.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace lum {

QImage default_background() {
  static const QImage picture = [] {
    QImage img(720, 540, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 720, 540);
    sky.setColorAt(0.0, QColor(6, 22, 74));
    sky.setColorAt(0.55, QColor(24, 86, 170));
    sky.setColorAt(1.0, QColor(8, 36, 96));
    p.fillRect(img.rect(), sky);
    // Soft rings of light, so the picture is not a flat ramp.
    const struct { int x, y, r, alpha; } glows[] = {
        {560, 120, 260, 90}, {140, 420, 220, 70}, {380, 300, 140, 50}};
    for (const auto& g : glows) {
      QRadialGradient light(g.x, g.y, g.r);
      light.setColorAt(0.0, QColor(120, 190, 255, g.alpha));
      // The same colour at alpha 0, so the glow fades out without a visible rim.
      light.setColorAt(1.0, QColor(120, 190, 255, 0));
      p.setPen(Qt::NoPen);
      p.setBrush(light);
      p.drawEllipse(QPoint(g.x, g.y), g.r, g.r);
    }
    p.setBrush(Qt::NoBrush);
    for (int n = 0; n < 6; ++n) {
      // From first to last ring, alpha falls from 40 to 15 while the radii grow from 120 by 90 to
      // 470 by 365; the image edge cuts off what lies outside.
      p.setPen(QPen(QColor(160, 210, 255, 40 - n * 5), 2));
      p.drawEllipse(QPoint(600, 470), 120 + n * 70, 90 + n * 55);
    }
    p.end();
    return img;
  }();
  return picture;
}

}  // namespace lum
