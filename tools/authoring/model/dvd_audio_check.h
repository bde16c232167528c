#pragma once
// A DVD-Audio image's audio zone played as a player plays it: every track
// the title set lists is read from its sectors, pack by pack, and decoded
// (MLP by FFmpeg's decoder with its checks on, LPCM by our own decoder of
// the disc's sample order); every still picture is decoded. With the
// tracks' source files at hand, what each track's sectors carry must be
// its source: an MLP track its access units byte for byte, an LPCM track
// the WAV's samples. Without them (an image checked on its own) each track
// must decode whole, to the length its title set gives.
#include <QString>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "dvd_video_check.h"

namespace lumauth {

struct CheckedTrackSource {
  std::string audio;  // GBK path of the MLP or WAV file
  std::string name;   // UTF-8
};

// `image`: an ISO image or a folder holding AUDIO_TS. `sources`: the
// tracks in disc order, or empty. `progress` from 0 to 1 by bytes read.
DvdVideoCheck check_dvd_audio(const QString& image, const std::vector<CheckedTrackSource>& sources,
                              const std::atomic<bool>& cancel, const std::function<void(double)>& progress = {});

}  // namespace lumauth
