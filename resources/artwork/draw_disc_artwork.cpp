// Build step: draws the disc window's artwork into a folder: for each disc
// kind k a player badge "badge<k>.jpg" (the marks of players that play the
// disc) and a banner "banner<k>.png" (720 x 149 with transparency, the logo
// strip of the picture canvas).
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

struct Mark {
  const char* big;    // the large word
  const char* small;  // the line under it
  QColor colour;
};

struct KindArt {
  int width, height;     // of the badge
  Mark marks[2];
  int mark_count;
  const char* banner_text;
  QColor banner_colour;
};

const KindArt kArt[4] = {
    {180, 90, {{"dts", "DIGITAL SURROUND", QColor(20, 20, 20)}, {"dts", "96/24", QColor(150, 20, 20)}},
     2, "DTS-Audio-DVD", QColor(230, 160, 30)},
    {180, 90, {{"DVD", "AUDIO", QColor(10, 40, 120)}, {"MLP", "LOSSLESS", QColor(20, 110, 60)}},
     2, "DVD-Audio", QColor(60, 170, 240)},
    {606, 172, {{"DVD", "VIDEO", QColor(10, 10, 10)}, {}}, 1, "Audio-DVD", QColor(120, 220, 120)},
    {522, 173, {{"DVD", "VIDEO", QColor(10, 10, 10)}, {"DOLBY", "DIGITAL", QColor(10, 10, 10)}},
     2, "AC3-Audio-DVD", QColor(240, 110, 90)},
};

QFont font_of(int pixels, bool bold) {
  QFont f("DejaVu Sans");
  f.setPixelSize(std::max(6, pixels));
  f.setBold(bold);
  return f;
}

// The largest font up to `pixels` high in which `text` fits `width`.
QFont fitted_font(const char* text, int pixels, double width) {
  QFont f = font_of(pixels, true);
  while (f.pixelSize() > 6 && QFontMetricsF(f).horizontalAdvance(text) > width)
    f.setPixelSize(f.pixelSize() - 1);
  return f;
}

// One mark in its own rounded frame: the big word over a disc-like ellipse,
// the small line beneath.
void draw_mark(QPainter& p, QRectF box, const Mark& m) {
  p.setPen(QPen(m.colour, std::max(1.5, box.height() / 40)));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box.adjusted(2, 2, -2, -2), box.height() / 10, box.height() / 10);
  QRectF oval(box.left() + box.width() * 0.12, box.top() + box.height() * 0.56,
              box.width() * 0.76, box.height() * 0.14);
  p.setBrush(m.colour);
  p.drawEllipse(oval);
  p.setPen(m.colour);
  p.setFont(fitted_font(m.big, int(box.height() * 0.38), box.width() * 0.84));
  p.drawText(QRectF(box.left(), box.top() + box.height() * 0.08, box.width(), box.height() * 0.5),
             Qt::AlignCenter, m.big);
  p.setFont(fitted_font(m.small, int(box.height() * 0.15), box.width() * 0.84));
  p.drawText(QRectF(box.left(), box.top() + box.height() * 0.72, box.width(), box.height() * 0.22),
             Qt::AlignCenter, m.small);
}

QImage badge(const KindArt& art) {
  QImage img(art.width, art.height, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = double(art.width) / art.mark_count;
  for (int i = 0; i < art.mark_count; ++i)
    draw_mark(p, QRectF(i * w + 3, 3, w - 6, art.height - 6), art.marks[i]);
  return img;
}

QImage banner(const KindArt& art) {
  QImage img(720, 149, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A strip that darkens toward the bottom edge, so the canvas shows above it.
  QLinearGradient shade(0, 0, 0, 149);
  shade.setColorAt(0.0, QColor(0, 0, 0, 0));
  shade.setColorAt(0.45, QColor(0, 0, 0, 90));
  shade.setColorAt(1.0, QColor(0, 0, 0, 200));
  p.fillRect(img.rect(), shade);
  // A sound wave across it in the kind's colour.
  for (int layer = 0; layer < 3; ++layer) {
    QPainterPath wave;
    for (int x = 0; x <= 720; x += 4) {
      double y = 92 + std::sin(x / (38.0 + 9 * layer) + layer) * (16 - 4 * layer) *
                          std::sin(x / 230.0 + 0.6);
      if (x == 0) wave.moveTo(x, y); else wave.lineTo(x, y);
    }
    QColor c = art.banner_colour;
    c.setAlpha(200 - 55 * layer);
    p.setPen(QPen(c, 3 - layer * 0.8));
    p.drawPath(wave);
  }
  p.setFont(font_of(34, true));
  p.setPen(QColor(255, 255, 255, 235));
  p.drawText(QRectF(0, 100, 700, 44), Qt::AlignRight | Qt::AlignVCenter, art.banner_text);
  p.setPen(Qt::NoPen);
  p.setBrush(art.banner_colour);
  for (int i = 0; i < 5; ++i)  // level bars at the left
    p.drawRoundedRect(QRectF(24 + i * 14, 140 - (12 + 7 * ((i * 3) % 5)), 9,
                             12 + 7 * ((i * 3) % 5)), 2, 2);
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (int k = 0; k < 4; ++k) {
    if (!badge(kArt[k]).save(folder + QString("/badge%1.jpg").arg(k + 1), "JPG", 92) ||
        !banner(kArt[k]).save(folder + QString("/banner%1.png").arg(k + 1), "PNG")) {
      std::fprintf(stderr, "cannot write the artwork into %s\n", argv[1]);
      return 1;
    }
  }
  return 0;
}
