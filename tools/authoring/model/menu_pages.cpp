/*
 * Lays out the menu pages, then draws them and describes their buttons for spumux. lay_out_menu
 * comes first: the page picture, both overlays and the spumux rectangles all take their positions
 * from the areas it stores, which keeps labels, marks and selectable regions aligned. Everything
 * is in pixels of the full kDvdWidth by kDvdHeight frame.
 */
#include "menu_pages.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QXmlStreamWriter>

#include "still_video.h"

namespace lumauth {

namespace {

// The rows end at 124 + 8 * 40 = 444, above the page buttons at 474. Two columns of kRows make up
// kButtonsPerPage, so these change together.
constexpr int kLeft = 64, kColumnWidth = 300, kTop = 124, kRowHeight = 40, kRows = 8;
constexpr int kNavTop = 474;

// Corners round down and sizes round up: (65, 125) with 283 x 35 becomes (64, 124) with 284 x 36.
QRect even(QRect r) {
  return QRect(r.left() & ~1, r.top() & ~1, (r.width() + 1) & ~1, (r.height() + 1) & ~1);
}

void plain_background(QPainter& p) {
  QLinearGradient g(0, 0, 0, kDvdHeight);
  g.setColorAt(0, QColor(18, 32, 70));
  g.setColorAt(1, QColor(4, 8, 20));
  p.fillRect(0, 0, kDvdWidth, kDvdHeight, g);
}

// Qt takes the families in order of preference. The size is in pixels, so text fits the fixed rows
// whatever the device's resolution.
QFont font_of(int pixels, bool bold = false) {
  QFont f;
  f.setFamilies({"WenQuanYi Micro Hei", "AR PL UMing CN", "Noto Sans CJK SC", "DejaVu Sans"});
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

void shadowed_text(QPainter& p, const QRect& r, int flags, const QString& text) {
  p.setPen(QColor(0, 0, 0, 200));
  p.drawText(r.translated(2, 2), flags, text);
  p.setPen(Qt::white);
  p.drawText(r, flags, text);
}

}  // namespace

std::vector<MenuPageLayout> lay_out_menu(const std::vector<MenuTrack>& tracks,
                                         const std::vector<QString>& page_titles) {
  std::vector<MenuPageLayout> pages;
  // Rounds up: 17 tracks give (17 + 15) / 16 = 2 pages, and no tracks give no pages.
  const int count = static_cast<int>((tracks.size() + kButtonsPerPage - 1) / kButtonsPerPage);
  for (int n = 1; n <= count; ++n) {
    MenuPageLayout page;
    page.number = n;
    page.pages = count;
    if (static_cast<size_t>(n) <= page_titles.size()) page.title = page_titles[n - 1].trimmed();
    for (int i = 0; i < kButtonsPerPage; ++i) {
      const size_t at = static_cast<size_t>((n - 1) * kButtonsPerPage + i);
      if (at >= tracks.size()) break;
      // Buttons fill the left column first. The eleventh (i = 10) is column 1, row 2, so it lies
      // at x = 364, y = 204.
      const int column = i / kRows, row = i % kRows;
      MenuButtonSpot b;
      b.name = QString("t%1").arg(tracks[at].number);
      b.label = tracks[at].label.trimmed();
      // The number must not be 0, which marks a page button; dvdauthor_xml also uses it as the
      // title to play.
      b.track = tracks[at].number;
      b.area = even(QRect(kLeft + column * kColumnWidth, kTop + row * kRowHeight, kColumnWidth - 16,
                          kRowHeight - 4));
      page.buttons.push_back(b);
    }
    if (n > 1)
      page.buttons.push_back({"prev", QStringLiteral("◀ 上一页"), 0, n - 1,
                              even(QRect(kLeft, kNavTop, 180, 40))});
    if (n < count)
      page.buttons.push_back({"next", QStringLiteral("下一页 ▶"), 0, n + 1,
                              even(QRect(kDvdWidth - kLeft - 180, kNavTop, 180, 40))});
    pages.push_back(std::move(page));
  }
  return pages;
}

QImage render_menu_page(const MenuPageLayout& page, const QImage& background) {
  QImage img(kDvdWidth, kDvdHeight, QImage::Format_RGB888);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  if (background.isNull()) {
    plain_background(p);
  } else {
    // The background is stretched to the frame without regard to its proportions.
    p.drawImage(QRect(0, 0, kDvdWidth, kDvdHeight), background);
  }
  // A veil behind the buttons keeps the labels readable on any picture.
  p.fillRect(QRect(kLeft - 16, kTop - 12, 2 * kColumnWidth + 16, kRows * kRowHeight + 20),
             QColor(0, 0, 0, 110));
  p.setFont(font_of(30, true));
  if (!page.title.isEmpty())
    shadowed_text(p, QRect(kLeft, 48, kDvdWidth - 2 * kLeft, 56), Qt::AlignCenter, page.title);
  p.setFont(font_of(21));
  // The label's box starts 10 pixels in, clear of the 4-pixel side bar, and ends 6 pixels early,
  // above the underline that render_button_overlay draws.
  for (const MenuButtonSpot& b : page.buttons)
    shadowed_text(p, b.area.adjusted(10, 0, 0, -6),
                  Qt::AlignVCenter | (b.track ? Qt::AlignLeft : Qt::AlignHCenter), b.label);
  // The counter shares the band of the page buttons, centred between them, and is left out when
  // there is only one page.
  if (page.pages > 1) {
    p.setFont(font_of(18));
    shadowed_text(p, QRect(0, kNavTop, kDvdWidth, 40), Qt::AlignCenter,
                  QString("%1 / %2").arg(page.number).arg(page.pages));
  }
  return img;
}

QImage render_button_overlay(const MenuPageLayout& page, bool activated) {
  QImage img(kDvdWidth, kDvdHeight, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  // No smoothing: a subpicture holds at most four colours.
  p.setRenderHint(QPainter::Antialiasing, false);
  // Both states draw the same shapes, so pressing a button changes only its colour.
  const QColor colour = activated ? QColor(255, 80, 40) : QColor(255, 220, 0);
  for (const MenuButtonSpot& b : page.buttons) {
    const QRect r = b.area;
    // QRect::bottom() is the last row inside. For a button at y = 124, 36 high, it is 159: the
    // underline fills rows 154 to 157 and the side bar rows 128 to 153, meeting without overlap.
    p.fillRect(QRect(r.left(), r.bottom() - 5, r.width(), 4), colour);
    p.fillRect(QRect(r.left(), r.top() + 4, 4, r.height() - 10), colour);
  }
  return img;
}

QImage render_plain_track_picture(const QString& title, const QString& subtitle) {
  QImage img(kDvdWidth, kDvdHeight, QImage::Format_RGB888);
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing);
  plain_background(p);
  p.setFont(font_of(34, true));
  shadowed_text(p, QRect(40, 200, kDvdWidth - 80, 80), Qt::AlignCenter | Qt::TextWordWrap, title);
  p.setFont(font_of(22));
  shadowed_text(p, QRect(40, 300, kDvdWidth - 80, 60), Qt::AlignCenter | Qt::TextWordWrap, subtitle);
  return img;
}

QString spumux_xml(const MenuPageLayout& page, const QString& highlight_png,
                   const QString& select_png) {
  QString xml;
  QXmlStreamWriter w(&xml);
  w.setAutoFormatting(true);
  w.writeStartElement("subpictures");
  w.writeAttribute("format", "PAL");
  w.writeStartElement("stream");
  w.writeStartElement("spu");
  // A forced subpicture shows even when the player has subtitles off; without it the highlights
  // could stay invisible.
  w.writeAttribute("force", "yes");
  w.writeAttribute("start", "00:00:00.00");
  w.writeAttribute("highlight", highlight_png);
  w.writeAttribute("select", select_png);
  for (const MenuButtonSpot& b : page.buttons) {
    w.writeStartElement("button");
    // dvdauthor pairs buttons by name, so this must equal the name menus() writes for the same
    // spot.
    w.writeAttribute("name", b.name);
    w.writeAttribute("x0", QString::number(b.area.left()));
    w.writeAttribute("y0", QString::number(b.area.top()));
    // The far corner is left plus width, one past the last pixel, so it stays even: 64 + 284 =
    // 348, where right() would give 347.
    w.writeAttribute("x1", QString::number(b.area.left() + b.area.width()));
    w.writeAttribute("y1", QString::number(b.area.top() + b.area.height()));
    w.writeEndElement();
  }
  w.writeEndDocument();
  return xml;
}

}  // namespace lumauth
