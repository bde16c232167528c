/*
 * Draws the toolbar's pictures in code and returns each as a QIcon. toolbar_icon clears a small
 * pixmap, picks a drawing function from a table by the enum's value and lets it paint with fixed
 * coordinates for a 32 x 32 square. The drawing functions share the palette and the pen,
 * arrow_head and disc helpers. Each call gets a fresh painter, so a drawing starts from Qt's
 * default state, but within one drawing the pen and brush stay as the last step or helper left
 * them.
 */
#include "app/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <iterator>

namespace lum {

namespace {

const QColor kInk(36, 72, 118);
const QColor kBlue(58, 126, 196);
const QColor kLight(196, 222, 246);
const QColor kOrange(232, 136, 40);
const QColor kGreen(60, 160, 90);
const QColor kRed(206, 64, 56);

QPen pen(QColor c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Fills a triangle whose back corners lie `size` away from the tip, 0.5 radians to either side of
// the reversed direction. The angle is in radians with y growing downwards, so M_PI / 2 points
// down and -M_PI / 2 points up.
void arrow_head(QPainter& p, QPointF tip, double angle, double size, QColor c) {
  QPainterPath path;
  path.moveTo(tip);
  path.lineTo(tip.x() - size * std::cos(angle - 0.5), tip.y() - size * std::sin(angle - 0.5));
  path.lineTo(tip.x() - size * std::cos(angle + 0.5), tip.y() - size * std::sin(angle + 0.5));
  path.closeSubpath();
  p.fillPath(path, c);
}

// Paints from the outside in, each smaller circle covering the middle of the one before. It leaves
// the ink pen and a white brush set, so callers choose their own afterwards.
void disc(QPainter& p, QPointF c, double r) {
  QRadialGradient g(c, r);
  g.setColorAt(0.0, QColor(250, 250, 255));
  g.setColorAt(0.6, QColor(200, 215, 235));
  g.setColorAt(1.0, QColor(150, 175, 210));
  p.setPen(pen(kInk, 1.2));
  p.setBrush(g);
  p.drawEllipse(c, r, r);
  p.setBrush(kLight);
  p.drawEllipse(c, r * 0.32, r * 0.32);
  p.setBrush(Qt::white);
  p.drawEllipse(c, r * 0.12, r * 0.12);
}

// A list with a pencil.
void draw_tidy(QPainter& p) {
  p.setPen(pen(kInk, 1.2));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(4, 3, 19, 25), 2, 2);
  p.setPen(pen(kBlue, 2));
  for (int i = 0; i < 4; ++i) p.drawLine(QPointF(8, 9 + i * 5), QPointF(19, 9 + i * 5));
  p.setPen(pen(kOrange, 4));
  p.drawLine(QPointF(17, 27), QPointF(28, 14));
  p.setPen(pen(kInk, 1.5));
  p.drawLine(QPointF(15, 29), QPointF(17, 27));
}

// Two arrows in a circle.
void draw_convert(QPainter& p) {
  p.setPen(pen(kBlue, 3));
  p.setBrush(Qt::NoBrush);
  QRectF box(5, 5, 22, 22);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arcs run
  // from 30 to 180 and from 210 to 360 degrees, which leaves two gaps of 30 degrees for the arrow
  // heads.
  p.drawArc(box, 30 * 16, 150 * 16);
  p.setPen(pen(kGreen, 3));
  p.drawArc(box, 210 * 16, 150 * 16);
  arrow_head(p, QPointF(26.5, 9.5), M_PI / 2.6, 7, kBlue);
  arrow_head(p, QPointF(5.5, 22.5), -M_PI + M_PI / 2.6, 7, kGreen);
}

// A disc with its sheen.
void draw_disc(QPainter& p) {
  disc(p, QPointF(16, 16), 13);
  p.setPen(pen(QColor(255, 255, 255, 180), 1.5));
  p.drawArc(QRectF(6, 6, 20, 20), 100 * 16, 60 * 16);
}

// A wave under a magnifier.
void draw_detect(QPainter& p) {
  p.setPen(pen(kGreen, 2));
  QPainterPath wave;
  wave.moveTo(2, 16);
  // One point per pixel makes the curve look smooth; y swings between about 9 and 23.
  for (int x = 2; x <= 22; ++x) wave.lineTo(x, 16 - 7 * std::sin((x - 2) * 0.7));
  p.drawPath(wave);
  p.setPen(pen(kInk, 2.2));
  // The lens is partly transparent and drawn after the wave, so the wave shows through it.
  p.setBrush(QColor(196, 222, 246, 140));
  p.drawEllipse(QPointF(14, 14), 8, 8);
  p.setPen(pen(kInk, 4));
  p.drawLine(QPointF(20, 20), QPointF(28, 28));
}

// One stream fanning out into channels.
void draw_extract(QPainter& p) {
  p.setPen(pen(kBlue, 3));
  p.drawLine(QPointF(3, 16), QPointF(13, 16));
  const QColor colours[] = {kBlue, kGreen, kOrange, kRed};
  for (int i = 0; i < 4; ++i) {
    // The channels end at y = 5, 12.3, 19.6 and 26.9, so the last dot, with radius 3, still fits
    // above the lower edge.
    double y = 5 + i * 7.3;
    p.setPen(pen(colours[i], 2));
    p.drawLine(QPointF(13, 16), QPointF(24, y));
    p.setPen(Qt::NoPen);
    p.setBrush(colours[i]);
    p.drawEllipse(QPointF(26, y), 3, 3);
  }
}

// A gear.
void draw_settings(QPainter& p) {
  QPainterPath gear;
  const QPointF c(16, 16);
  for (int i = 0; i < 16; ++i) {
    double a = i * M_PI / 8;
    // Even steps lie on the outer radius and odd ones on the inner, so 16 steps of 22.5 degrees
    // give eight teeth.
    double r = (i % 2 == 0) ? 13 : 9.5;
    QPointF at(c.x() + r * std::cos(a - 0.12), c.y() + r * std::sin(a - 0.12));
    QPointF to(c.x() + r * std::cos(a + 0.12 + M_PI / 8 * 0.5),
               c.y() + r * std::sin(a + 0.12 + M_PI / 8 * 0.5));
    // The first point must open the path; a lineTo here would start the outline at the origin.
    if (i == 0) gear.moveTo(at);
    else gear.lineTo(at);
    gear.lineTo(to);
  }
  gear.closeSubpath();
  p.setPen(pen(kInk, 1.2));
  p.setBrush(QColor(150, 170, 195));
  p.drawPath(gear);
  p.setBrush(Qt::white);
  p.drawEllipse(c, 4.5, 4.5);
}

// A disc with an arrow down.
void draw_download(QPainter& p) {
  disc(p, QPointF(12, 19), 10);
  p.setPen(pen(kGreen, 3.5));
  // The shaft stops at y = 20, near the head's base at about 21, so that its round cap does not
  // blunt the tip at 29.
  p.drawLine(QPointF(24, 3), QPointF(24, 20));
  arrow_head(p, QPointF(24, 29), M_PI / 2, 9, kGreen);
}

// An arrow up out of a box.
void draw_upgrade(QPainter& p) {
  p.setPen(pen(kInk, 1.2));
  p.setBrush(kLight);
  p.drawRoundedRect(QRectF(4, 18, 24, 10), 2, 2);
  p.setPen(pen(kOrange, 4));
  p.drawLine(QPointF(16, 24), QPointF(16, 10));
  arrow_head(p, QPointF(16, 2), -M_PI / 2, 10, kOrange);
}

// A question mark in a circle.
void draw_help(QPainter& p) {
  p.setPen(pen(kInk, 1.2));
  p.setBrush(kBlue);
  p.drawEllipse(QPointF(16, 16), 13, 13);
  QFont f("DejaVu Sans");
  // A size in pixels keeps the mark fitted to the circle whatever the screen's resolution in dots
  // per inch.
  f.setPixelSize(20);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, "?");
}

// A globe.
void draw_website(QPainter& p) {
  p.setPen(pen(kInk, 1.2));
  p.setBrush(QColor(120, 180, 230));
  p.drawEllipse(QPointF(16, 16), 13, 13);
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(Qt::white, 1.3));
  p.drawEllipse(QPointF(16, 16), 6, 13);
  p.drawLine(QPointF(16, 3), QPointF(16, 29));
  p.drawLine(QPointF(3, 16), QPointF(29, 16));
  // The upper arc uses the lower part of its box and the lower arc the upper part, so both bulge
  // towards the equator.
  p.drawArc(QRectF(5, 3, 22, 12), 200 * 16, 140 * 16);
  p.drawArc(QRectF(5, 17, 22, 12), 20 * 16, 140 * 16);
}

// A power sign.
void draw_exit(QPainter& p) {
  p.setPen(pen(kRed, 3.5));
  p.setBrush(Qt::NoBrush);
  // Starting at 120 degrees and running 300 ends at 60, which leaves a gap at the top for the
  // upright bar.
  p.drawArc(QRectF(5, 6, 22, 22), 120 * 16, 300 * 16);
  p.drawLine(QPointF(16, 3), QPointF(16, 15));
}

// By picture, in the enum's order.
using Drawing = void (*)(QPainter&);
constexpr Drawing kDrawings[] = {
    draw_tidy,
    draw_convert,
    draw_disc,
    draw_detect,
    draw_extract,
    draw_settings,
    draw_download,
    draw_upgrade,
    draw_help,
    draw_website,
    draw_exit,
};
// This catches a missing or surplus drawing as long as Exit stays the last enumerator. Two swapped
// entries would still compile.
static_assert(std::size(kDrawings) == static_cast<size_t>(ToolbarPicture::Exit) + 1);

}  // namespace

QIcon toolbar_icon(ToolbarPicture picture) {
  QPixmap pm(32, 32);
  // A new pixmap's contents are undefined until it is filled.
  pm.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is copied into the icon.
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    kDrawings[static_cast<int>(picture)](p);
  }
  return QIcon(pm);
}

}  // namespace lum
