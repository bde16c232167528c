#pragma once
// Writes the audio zone of a DVD-Audio disc (AUDIO_TS) from the disc's
// tracks in project order: MLP packed unchanged, WAV as LPCM. Consecutive tracks of one
// audio format make one title, so that they play on without a gap, as an
// album does; a new title starts where the format changes (the title set
// describes a title's tracks by one clock) or after 99 tracks. A disc of
// more tracks or titles than the format holds (dvd_audio_ifo.h) is refused
// before anything is written, naming the limit. When tracks have pictures,
// the zone carries them as its still pictures (AUDIO_SV).
#include <QString>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "aob_files.h"
#include "audio_zone_files.h"
#include "dvd_audio_ifo.h"

namespace lumauth {

struct AudioZoneTrack {
  std::string audio;  // GBK path of the MLP or WAV file
  std::string name;   // UTF-8, how messages name the track
  std::string picture = {};  // GBK path of the still shown while it plays; empty for none
};

struct AudioZoneResult {
  bool ok = false;
  bool cancelled = false;
  std::string error;  // UTF-8
  AudioZoneLayout layout;
  std::vector<QString> files;  // in the order they go on the disc
};

// Writes the zone's files into `folder` (an existing, empty AUDIO_TS).
// `sectors_per_aob` other than 1 GiB for tests only.
AudioZoneResult write_audio_zone(const std::vector<AudioZoneTrack>& tracks, const QString& folder,
                                 const std::atomic<bool>& cancel,
                                 const std::function<void(double)>& progress = {},
                                 uint32_t sectors_per_aob = kAobFileSectors);
// The zone's files straight into `image` (its folder kAudioZoneFolder,
// planned with audio_zone_file_names()), one after another in disc order.
AudioZoneResult write_audio_zone(const std::vector<AudioZoneTrack>& tracks, iso::ImageWriter& image,
                                 const std::atomic<bool>& cancel, const std::function<void(double)>& progress = {});

}  // namespace lumauth
