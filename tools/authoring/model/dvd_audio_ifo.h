#pragma once
// The information files of a DVD-Audio zone with one title set:
// AUDIO_TS.IFO (the audio manager: the disc's titles), ATS_01_0.IFO (the
// title set: its audio formats, and per title its tracks with their PTS and
// sector ranges) and AUDIO_PP.IFO (the simple audio manager of audio-only
// players: every track with its absolute sectors on the disc). With still
// pictures (AUDIO_SV, between the manager and the title set) the manager
// points at them and each title lists the still each track shows. All numbers
// big-endian; sectors of 2048 bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace lumauth {

struct AudioFormatRecord {
  bool mlp = true;
  uint8_t bits_code = 0;  // group 1 << 4 | group 2
  uint8_t rate_code = 0;  // group 1 << 4 | group 2
  uint8_t channel_assignment = 0;
  bool operator==(const AudioFormatRecord&) const = default;
};

// A channel assignment's second group: assignments 0 (C) and 1 (L R) have
// one group, every other puts the channels after group 1 in a second.
bool has_second_group(uint8_t channel_assignment);
// The sample rate (Hz) of a format's rate code (48 kHz 0, 96 kHz 1, 192 kHz
// 2, 44.1 kHz 8, 88.2 kHz 9, 176.4 kHz 10), 0 for another code.
int sample_rate_of_code(int code);
// The channels of an assignment (0..20), 0 for a code beyond them.
int assignment_channels(uint8_t channel_assignment);
// A format record's bits or rate byte: group 1's code, and beside it group
// 2's, the same where there is a second group and 0xF where there is none.
uint8_t both_groups_code(uint8_t channel_assignment, int group1_code);

struct AtsTrack {
  int format = 0;          // index into AudioZoneLayout::formats
  uint32_t first_pts = 0;  // 90 kHz
  uint32_t pts_length = 0;
  uint32_t first_sector = 0;  // from the start of ATS_01_1.AOB
  uint32_t last_sector = 0;
  int still_unit = 0;  // the unit of AUDIO_SV.IFO shown while it plays, 1-based; 0 without stills
};

struct AtsTitle {
  std::vector<AtsTrack> tracks;
  uint32_t pts_length() const;
};

struct AudioZoneLayout {
  std::vector<AudioFormatRecord> formats;  // at most kMostAudioFormats
  std::vector<AtsTitle> titles;
  uint32_t aob_sectors = 0;
  uint32_t still_set_sectors = 0;  // AUDIO_SV.IFO, .VOB and .BUP; 0 without stills
};

inline constexpr uint16_t kDvdAudioVersion = 0x0012;  // written in every information file
inline constexpr int kMostAudioFormats = 8;
inline constexpr int kAmgSectors = 3;
// AUDIO_PP.IFO: eight copies of a block of a 16-byte head and 52 bytes a
// track, so at most 314 tracks.
inline constexpr int kSamgBlockBytes = 16384;
inline constexpr int kSamgBytes = 8 * kSamgBlockBytes;
inline constexpr int kMostSamgTracks = (kSamgBlockBytes - 16) / 52;

// What the format holds. A title numbers its tracks 1 to 99 (the open
// authoring tool's groups hold 99 tracks). A title set holds 99 titles:
// the open authoring tool keeps no more, and the title pointers of
// ATS_01_0.IFO number their title in 7 bits, which would wrap after 127. A
// disc holds the tracks AUDIO_PP.IFO has room for, every track having its
// record there.
inline constexpr int kMostTitleTracks = 99;
inline constexpr int kMostTitles = 99;
inline constexpr int kMostDiscTracks = kMostSamgTracks;

// Why `layout` is more than the format holds (UTF-8, naming the limit), or
// empty when it fits.
std::string layout_refusal(const AudioZoneLayout& layout);

// Sectors of ATS_01_0.IFO for this layout (its title tables grow with the tracks).
uint32_t title_set_ifo_sectors(const AudioZoneLayout& layout);
std::string title_set_ifo(const AudioZoneLayout& layout);  // ATS_01_0.IFO
std::string audio_manager_ifo(const AudioZoneLayout& layout);  // AUDIO_TS.IFO
// AUDIO_PP.IFO for an image whose ATS_01_1.AOB starts at `aob_sector`.
// Written first with 0, then again once the image is laid out.
std::string simple_audio_manager_ifo(const AudioZoneLayout& layout, uint32_t aob_sector);

}  // namespace lumauth
