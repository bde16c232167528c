#pragma once
// Writes one title (or one menu) as a DVD program stream: the still video
// of StillVideo for the whole play time, with the track's audio stream
// carried unchanged (DTS, AC3) or its WAV samples as DVD LPCM. A menu gets
// silent LPCM for its still, which players expect.
#include <atomic>
#include <functional>
#include <string>

#include "still_video.h"
#include "track_audio.h"

namespace lumauth {

struct TitleRequest {
  std::string audio;               // GBK path; empty for a menu
  AudioCarriage carriage = AudioCarriage::Copy;
  int menu_frames = kFramesPerGroup;  // play time of a menu, in frames
  std::string output;              // GBK path of the program stream
};

struct TitleResult {
  bool ok = false;
  bool cancelled = false;
  std::string error;    // UTF-8
  double seconds = 0;   // play time written
};

TitleResult write_title(StillVideo& video, const TitleRequest& request,
                        const std::atomic<bool>& cancel,
                        const std::function<void(double fraction)>& progress = {});

}  // namespace lumauth
