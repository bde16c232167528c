#pragma once
// dvdauthor's description of a DVD-lab disc: the first play goes to the
// menu; each menu page is one menu of the title set whose buttons play a
// track or show another page; each track is one title, after which the next
// title plays and after the last one the menu comes back.
#include <QString>
#include <vector>

#include "menu_pages.h"

namespace lumauth {

struct DvdLayout {
  QString destination;               // the folder dvdauthor fills (VIDEO_TS is made in it)
  std::vector<QString> menu_files;   // one program stream per page, subpictures muxed in
  std::vector<MenuPageLayout> pages;
  std::vector<QString> title_files;  // one program stream per track, in order
};

QString dvdauthor_xml(const DvdLayout& layout);

}  // namespace lumauth
