#pragma once
// The still pictures a DVD-Audio player shows while the tracks play (the
// audio still video set): AUDIO_SV.VOB holds one MPEG-2 still per distinct
// picture, AUDIO_SV.IFO ("DVDAUDIOASVS", and its copy AUDIO_SV.BUP) lists
// them in units of one still each, and every track of the title set names
// the unit it shows. A track without a picture of its own shows the one
// before it, and tracks before the first picture show the first.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace lumauth {

// A still set lists at most 99 units; a track whose picture would be the
// hundredth distinct one shows the track before it instead.
inline constexpr int kMostStillUnits = 99;
inline constexpr int kStillSetIfoSectors = 2;
inline constexpr size_t kStillSetSectorBytes = 2048;

struct StillSetPlan {
  std::vector<std::string> pictures;  // GBK paths, one a unit, in the order first shown
  std::vector<int> track_units;       // 1-based unit per track; empty without pictures
};

// `track_pictures`: per track its picture (GBK), empty for none.
StillSetPlan plan_still_set(const std::vector<std::string>& track_pictures);

// AUDIO_SV.IFO for units of one still each, `still_sectors` long in turn.
std::string still_set_ifo(const std::vector<uint32_t>& still_sectors);

// The still set's files, made before the audio zone is written: it goes
// on the disc before the title set.
struct StillSet {
  bool ok = false;
  bool cancelled = false;
  std::string error;             // UTF-8
  std::vector<int> track_units;  // as planned; empty when no picture could be read
  std::string ifo;               // AUDIO_SV.IFO, and its copy AUDIO_SV.BUP
  std::string vob;               // AUDIO_SV.VOB
  // AUDIO_SV.IFO, .VOB and .BUP together.
  uint32_t sectors() const { return static_cast<uint32_t>((2 * ifo.size() + vob.size()) / kStillSetSectorBytes); }
};

// The still set of tracks showing `track_pictures` (GBK; empty for none);
// a picture that cannot be read counts as none.
StillSet make_still_set(const std::vector<std::string>& track_pictures, const std::atomic<bool>& cancel);

}  // namespace lumauth
