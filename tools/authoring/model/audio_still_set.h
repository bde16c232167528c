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

// Room for one unit in AUDIO_SV.VOB: a still coded within the DVD
// decoder's buffer (224 KiB) takes fewer packs. The set's room is fixed by
// its count of units, so the audio after it on the disc can be written
// while the pictures are still being coded; a unit shorter than its room
// leaves the rest to padding packs at the end of the file.
inline constexpr uint32_t kStillUnitRoomSectors = 128;

struct StillSetPlan {
  std::vector<std::string> pictures;  // GBK paths, one a unit, in the order first shown
  std::vector<int> track_units;       // 1-based unit per track; empty without pictures
  uint32_t vob_sectors() const { return static_cast<uint32_t>(pictures.size()) * kStillUnitRoomSectors; }
  // AUDIO_SV.IFO, .VOB and .BUP together; 0 without pictures.
  uint32_t sectors() const { return pictures.empty() ? 0 : 2 * kStillSetIfoSectors + vob_sectors(); }
};

// `track_pictures`: per track its picture (GBK), empty for none.
StillSetPlan plan_still_set(const std::vector<std::string>& track_pictures);
// The same, counting a picture whose file is no picture as none.
StillSetPlan plan_readable_stills(const std::vector<std::string>& track_pictures);

// AUDIO_SV.IFO for units of one still each, `still_sectors` long in turn.
std::string still_set_ifo(const std::vector<uint32_t>& still_sectors);

struct CodedStills {
  bool ok = false;
  bool cancelled = false;
  std::string error;  // UTF-8
  std::string ifo;    // AUDIO_SV.IFO, and its copy AUDIO_SV.BUP
  std::string vob;    // AUDIO_SV.VOB, filling the plan's room
};

// The plan's pictures, coded side by side on every core but one (the
// audio is packed meanwhile).
CodedStills code_still_set(const StillSetPlan& plan, const std::atomic<bool>& cancel);

}  // namespace lumauth
