#pragma once
// A DVD-Video image played as a player plays it, through libdvdnav, the
// navigation engine of the common Linux players: from first play to the
// first menu, every button of every menu page pressed in turn, each title
// played to its end to see what comes next. Nothing is decoded; each step
// reads only the few sectors that carry its navigation, so a 99-track disc
// is walked in seconds.
//
// What must hold: the track buttons, page by page, start titles 1, 2, ...
// in order and every title is started by one; each title plays on into the
// next and the last returns to a menu; each title's audio is what its track
// is, where the tracks are known.
#include <QString>
#include <atomic>
#include <vector>

namespace lumauth {

// A track's audio as its title must describe it ("ac3", "dts", "pcm").
struct TitleAudio {
  QString format;
  int channels = 0;
  int sample_rate = 0;
};

struct PlayedStep {
  QString step;     // what was pressed or played, e.g. "菜单第1页 按钮2"
  QString outcome;  // what it led to
  bool ok = true;
};

struct DvdVideoCheck {
  bool ok = false;
  std::vector<PlayedStep> steps;  // in the order they were played
  QString error;                  // the image could not be played at all
  // The failed steps, one line each ("step: outcome").
  std::vector<QString> failures() const;
};

// `image`: an ISO image or a folder holding VIDEO_TS. `titles`: per title,
// its track's audio; empty when the tracks are not known (an image checked
// on its own), then only the navigation is checked.
DvdVideoCheck check_dvd_video(const QString& image, const std::vector<TitleAudio>& titles,
                              const std::atomic<bool>& cancel);

// One line of a step, as the window and the command line show it.
QString step_line(const PlayedStep& s);

}  // namespace lumauth
