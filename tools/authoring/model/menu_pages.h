#pragma once
// The disc's menu pages as pictures: the background with the album title,
// one button per track (16 to a page, in two columns) and the previous and
// next buttons, plus the two button overlays (highlighted and activated)
// that spumux turns into the page's subpicture.
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

namespace lumauth {

inline constexpr int kButtonsPerPage = 16;

struct MenuButtonSpot {
  QString name;     // "t1" ... for tracks, "prev", "next"
  QString label;    // the text drawn
  int track = 0;    // the track it plays; 0 for page buttons
  int page = 0;     // the page it shows; 0 for track buttons
  QRect area;       // even coordinates, as subpictures need
};

struct MenuPageLayout {
  int number = 0;  // 1-based
  int pages = 0;
  QString title;
  std::vector<MenuButtonSpot> buttons;
};

struct MenuTrack {
  int number = 0;
  QString label;
};

// Pages of at most 16 tracks each, in order, with their buttons placed.
std::vector<MenuPageLayout> lay_out_menu(const std::vector<MenuTrack>& tracks,
                                         const std::vector<QString>& page_titles);

// The page's picture over `background` (or a plain one when it is null).
QImage render_menu_page(const MenuPageLayout& page, const QImage& background);
// The overlay marking every button (transparent elsewhere, one colour).
QImage render_button_overlay(const MenuPageLayout& page, bool activated);
// A track screen for a track without a picture of its own.
QImage render_plain_track_picture(const QString& title, const QString& subtitle);

// spumux's description of the page's buttons, with the overlay file names.
QString spumux_xml(const MenuPageLayout& page, const QString& highlight_png,
                   const QString& select_png);

}  // namespace lumauth
