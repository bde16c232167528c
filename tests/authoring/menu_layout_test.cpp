// Menu pages, their buttons and what dvdauthor and spumux are told.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QXmlStreamReader>

#include "model/dvdauthor_xml.h"
#include "model/menu_pages.h"
#include "model/still_video.h"

namespace lumauth {
namespace {

// Checks the menu and still picture code without running dvdauthor or spumux. Page layouts are
// examined as objects, the XML meant for the two programs is parsed back, the colours of the
// overlays are counted, and the MPEG-2 headers of a still group are read bit by bit. The menu
// tests start from tracks(n), which numbers from 1 and pads names to two digits, as in "01.Track",
// and pass the list through lay_out_menu.
std::vector<MenuTrack> tracks(int n) {
  std::vector<MenuTrack> t;
  for (int i = 1; i <= n; ++i) t.push_back({i, QString("%1.Track").arg(i, 2, 10, QChar('0'))});
  return t;
}

// Texts of the elements named `name`, in document order.
QStringList texts_of(const QString& xml, const QString& name) {
  QStringList out;
  QXmlStreamReader r(xml);
  // atEnd() is also true after a parse error, so broken XML gives a shorter list, which the
  // callers' size checks notice.
  while (!r.atEnd())
    if (r.readNext() == QXmlStreamReader::StartElement && r.name() == name) out << r.readElementText();
  return out;
}

TEST(MenuLayout, SixteenTracksToAPageWithPreviousAndNextButtons) {
  // Pages are the tracks divided by 16, rounded up: 99 tracks fill six pages with 96 and leave 3
  // for the seventh.
  struct Case {
    int tracks;
    int pages;
    int last_page_tracks;
  };
  for (const Case c : {Case{1, 1, 1}, {16, 1, 16}, {17, 2, 1}, {32, 2, 16}, {99, 7, 3}}) {
    const auto pages = lay_out_menu(tracks(c.tracks), {"Album"});
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages) << c.tracks;
    int seen = 0;
    for (const MenuPageLayout& p : pages) {
      int track_buttons = 0;
      QStringList pagers;
      for (const MenuButtonSpot& b : p.buttons) {
        if (b.track) {
          // A button with track 0 turns pages instead. seen is not reset between pages, so track
          // numbers must run on without a gap or repeat.
          EXPECT_EQ(b.track, ++seen);
          ++track_buttons;
        } else {
          pagers << QString("%1>%2").arg(b.name).arg(b.page);
        }
        // For coordinates of 0 or more the four remainders add up to 0 only if each one is even.
        EXPECT_EQ(b.area.left() % 2 + b.area.top() % 2 + b.area.width() % 2 + b.area.height() % 2, 0);
        for (const MenuButtonSpot& other : p.buttons)
          if (&other != &b) {
            EXPECT_FALSE(b.area.intersects(other.area)) << b.name.toStdString();
          }
      }
      EXPECT_EQ(track_buttons, p.number == c.pages ? c.last_page_tracks : 16);
      // The order matters: previous comes before next. With 17 tracks page 1 has only next>2 and
      // page 2 only prev>1.
      QStringList want;
      if (p.number > 1) want << QString("prev>%1").arg(p.number - 1);
      if (p.number < c.pages) want << QString("next>%1").arg(p.number + 1);
      EXPECT_EQ(pagers, want) << c.tracks << " page " << p.number;
    }
    EXPECT_EQ(pages.front().title, "Album");
    EXPECT_EQ(seen, c.tracks);
  }
}

TEST(MenuLayout, ButtonsPlayTracksTitlesPlayOnAndTheLastReturnsToTheMenu) {
  DvdLayout layout;
  layout.destination = "dvd";
  // 18 tracks make two pages, so there must be two menu files and 18 title files.
  layout.pages = lay_out_menu(tracks(18), {});
  layout.menu_files = {"menu1-menu.mpg", "menu2-menu.mpg"};
  for (int i = 1; i <= 18; ++i) layout.title_files.push_back(QString("title%1.mpg").arg(i));
  const QString xml = dvdauthor_xml(layout);
  EXPECT_EQ(texts_of(xml, "fpc"), QStringList{"jump titleset 1 menu;"});
  const QStringList buttons = texts_of(xml, "button");
  // Page 1 has 16 tracks and a next button, page 2 has 2 tracks and a previous button: 20 in all,
  // listed page by page.
  ASSERT_EQ(buttons.size(), 16 + 1 + 2 + 1);
  EXPECT_EQ(buttons[0], "jump title 1;");
  EXPECT_EQ(buttons[15], "jump title 16;");
  EXPECT_EQ(buttons[16], "jump menu 2;");
  EXPECT_EQ(buttons.mid(17), (QStringList{"jump title 17;", "jump title 18;", "jump menu 1;"}));
  const QStringList posts = texts_of(xml, "post");
  ASSERT_EQ(posts.size(), 18);
  // posts[i] belongs to title i + 1 and leads to the one after it, so posts[0] is "jump title 2;".
  for (int i = 0; i < 17; ++i) EXPECT_EQ(posts[i], QString("jump title %1;").arg(i + 2));
  EXPECT_EQ(posts.last(), "call menu;");
}

TEST(MenuLayout, OverlaysHoldFewColoursAndSpumuxGetsEveryButton) {
  const auto pages = lay_out_menu(tracks(20), {});
  for (bool activated : {false, true}) {
    const QImage overlay = render_button_overlay(pages[0], activated);
    QSet<QRgb> colours;
    for (int y = 0; y < overlay.height(); ++y)
      for (int x = 0; x < overlay.width(); ++x) colours.insert(overlay.pixel(x, y));
    // A DVD subpicture has four colours at most; fewer than two would mean that nothing is drawn.
    EXPECT_LE(colours.size(), 4);
    EXPECT_GE(colours.size(), 2);
  }
  QXmlStreamReader r(spumux_xml(pages[0], "hl.png", "sel.png"));
  int buttons = 0;
  while (!r.atEnd())
    if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QString("button")) {
      ++buttons;
      for (const char* a : {"x0", "y0", "x1", "y1"}) EXPECT_EQ(r.attributes().value(a).toInt() % 2, 0);
    }
  // Of 20 tracks the first page takes 16, and its next button makes 17.
  EXPECT_EQ(buttons, 17);
}

TEST(StillVideo, AGroupIsClosedWithOnePictureAndItsTimeCode) {
  QImage picture(720, 576, QImage::Format_RGB888);
  picture.fill(Qt::darkCyan);
  StillVideo video(picture);
  for (int frames : {15, 7, 1}) {
    // 1:02:03 and 4 frames.
    const long long at = ((1 * 60 + 2) * 60 + 3) * 25 + 4;
    const auto group = video.group(frames, at);
    ASSERT_EQ(static_cast<int>(group.size()), frames);
    const std::string& first = group.front();
    // The length of 4 is needed, as a plain C string would end at the first zero byte. B8 opens
    // the group header, B3 the sequence header.
    const size_t gop = first.find(std::string("\0\0\1\xB8", 4));
    ASSERT_NE(gop, std::string::npos);
    EXPECT_EQ(first.find(std::string("\0\0\1\xB3", 4)), 0u);  // a sequence header opens it
    // The 32 bits after the start code, first byte highest: hours start at bit 26, minutes at 20,
    // seconds at 13 and pictures at 7, with the closed flag at bit 6. The casts keep bytes of 0x80
    // and above from turning negative.
    const uint32_t code = uint8_t(first[gop + 4]) << 24 | uint8_t(first[gop + 5]) << 16 |
                          uint8_t(first[gop + 6]) << 8 | uint8_t(first[gop + 7]);
    EXPECT_EQ((code >> 26) & 31, 1u);
    EXPECT_EQ((code >> 20) & 63, 2u);
    EXPECT_EQ((code >> 13) & 63, 3u);
    EXPECT_EQ((code >> 7) & 63, 4u);
    EXPECT_TRUE(code & (1u << 6)) << "closed group";
    // Only the first picture is full; with a group of 1 frame there is nothing to compare.
    for (size_t i = 1; i < group.size(); ++i)
      EXPECT_LT(group[i].size(), first.size() / 4) << "a repeated picture costs little";
  }
  EXPECT_NE(video.parameters(), nullptr);
}

}  // namespace
}  // namespace lumauth
