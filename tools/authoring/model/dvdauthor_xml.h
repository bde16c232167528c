#pragma once
// dvdauthor's description of a DVD-lab disc: the first play goes to the
// menu; each menu page is one menu of the first title set whose buttons
// play a track or show another page; each track is one title, after which
// the next title plays and after the last one the menu comes back.
//
// A title set has one audio description for all its titles, so titles whose
// audio differs are put in title sets of their own, and each set's is
// written out (dvdauthor takes any DTS for six channels). A title set's menu or
// title cannot jump into another title set, so such jumps go through a
// dispatching menu of the disc's own (the number of the title in g1, 0 for
// the menu).
#include <QString>
#include <vector>

#include "menu_pages.h"

namespace lumauth {

// A DVD-Video disc holds at most this many titles, whatever its title sets.
inline constexpr int kMostDvdTitles = 99;

// What a title set's audio is, as the title set's description states it.
struct TitleSetAudio {
  QString format;  // "ac3", "dts", "pcm"
  int channels = 0;
  int sample_rate = 0;
  int bits = 0;    // pcm only
};

struct DvdLayout {
  QString destination;               // the folder dvdauthor fills (VIDEO_TS is made in it)
  std::vector<QString> menu_files;   // one program stream per page, subpictures muxed in
  std::vector<MenuPageLayout> pages;
  std::vector<QString> title_files;  // one program stream per track, in order
  std::vector<int> title_sets;       // the title set (1-based, rising) of each title; empty: all 1
  std::vector<TitleSetAudio> set_audio;  // per title set; missing: as dvdauthor finds it
};

QString dvdauthor_xml(const DvdLayout& layout);

}  // namespace lumauth
