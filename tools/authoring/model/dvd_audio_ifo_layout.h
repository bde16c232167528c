#pragma once
// Where each field of the DVD-Audio information files lies: byte offsets
// into a file, or into a record from the record's first byte, and the
// records' sizes. The writers fill these fields and nothing else; every
// number is big-endian and a sector is 2048 bytes.
#include <cstddef>

namespace lumauth::ifo_layout {

inline constexpr size_t kSector = 2048;

// AUDIO_TS.IFO, the audio manager.
namespace amg {
constexpr size_t kId = 0x00;               // "DVDAUDIO-AMG"
constexpr size_t kLastSector = 0x0C;       // of AUDIO_TS.BUP, from AUDIO_TS.IFO's first (u32)
constexpr size_t kLastInfoSector = 0x1C;   // of AUDIO_TS.IFO (u32)
constexpr size_t kVersion = 0x20;          // u16
constexpr size_t kVolumes = 0x26;          // u16
constexpr size_t kVolume = 0x28;           // u16
constexpr size_t kSide = 0x2A;             // u8
constexpr size_t kNoStillsMark = 0x2F;     // u8: 1 on a disc without stills, 0 with them
constexpr size_t kStillSetSector = 0x30;   // AUDIO_SV.IFO, 0 without (u32)
constexpr size_t kVideoTitleSets = 0x3E;   // u8
constexpr size_t kAudioTitleSets = 0x3F;   // u8
constexpr size_t kMatEnd = 0x80;           // last byte of this table (u32)
constexpr size_t kTitlesSector = 0xC4;     // the title table (u32)
constexpr size_t kTitlesCopySector = 0xC8; // its copy for audio-only players (u32)
// A title table: a count, the last byte, then the titles.
namespace titles {
constexpr size_t kCount = 0;    // u16
constexpr size_t kLastByte = 2; // u16
constexpr size_t kFirst = 4;
}  // namespace titles
namespace title {
constexpr size_t kBytes = 14;
constexpr size_t kFlags = 0;      // 0x80 | title set
constexpr size_t kTracks = 1;     // u8
constexpr size_t kPtsLength = 4;  // u32, 90 kHz
constexpr size_t kTitleSet = 8;   // u8
constexpr size_t kTitle = 9;      // u8, in its set
constexpr size_t kSetSector = 10; // ATS_01_0.IFO from AUDIO_TS.IFO's first sector (u32)
}  // namespace title
}  // namespace amg

// ATS_01_0.IFO, the audio title set.
namespace atsi {
constexpr size_t kId = 0x00;              // "DVDAUDIO-ATS"
constexpr size_t kLastSector = 0x0C;      // of ATS_01_0.BUP (u32)
constexpr size_t kLastInfoSector = 0x1C;  // of ATS_01_0.IFO (u32)
constexpr size_t kVersion = 0x20;         // u16
constexpr size_t kMatEnd = 0x80;          // u32
constexpr size_t kAobSector = 0xC4;       // ATS_01_1.AOB's first (u32)
constexpr size_t kTablesSector = 0xCC;    // the title tables (u32)
constexpr size_t kFormats = 0x100;        // the audio format records
namespace format {
constexpr size_t kBytes = 16;
constexpr size_t kPrefix = 0;      // u16
constexpr size_t kBits = 2;        // group 1 << 4 | group 2
constexpr size_t kRates = 3;       // group 1 << 4 | group 2
constexpr size_t kAssignment = 4;  // the channel assignment
}  // namespace format
constexpr size_t kDownmix = 0x180;  // the downmix tables
namespace downmix {
constexpr size_t kBytes = 18;
constexpr int kTables = 16;
// 12 coefficients, each speaker to the left and to the right output: L, R,
// C, Ls, Rs, LFE. 0x00 is 0 dB, each step about 0.2 dB down, 0xFF off.
constexpr size_t kCoefficients = 2;
}  // namespace downmix
// The title tables, from the start of their sector: a count, the last
// byte, the titles' pointers, then per title its table.
namespace tables {
constexpr size_t kCount = 0;     // u16
constexpr size_t kLastByte = 4;  // u32
constexpr size_t kPointers = 8;
}  // namespace tables
namespace pointer {
constexpr size_t kBytes = 8;
constexpr size_t kTitle = 0;   // 0x80 + the title's number
constexpr size_t kCoding = 1;  // u16, see title_coding()
constexpr size_t kTable = 4;   // the title's table from the tables' start (u32)
}  // namespace pointer
namespace title {
constexpr size_t kBytes = 16;
constexpr size_t kTracks = 2;       // u8
constexpr size_t kIndexes = 3;      // u8
constexpr size_t kPtsLength = 4;    // u32
constexpr size_t kTrackTable = 10;  // u16, from the title's table
constexpr size_t kSectorTable = 12; // u16
constexpr size_t kStillTable = 14;  // u16, 0 without stills
}  // namespace title
namespace track {
constexpr size_t kBytes = 20;
constexpr size_t kFlags = 0;      // 0xC0 on a title's first track | format index × 8
constexpr size_t kDownmix = 1;    // the downmix table, or kNoDownmix
constexpr size_t kNumber = 4;     // in its title
constexpr size_t kFirstPts = 6;   // u32
constexpr size_t kPtsLength = 10; // u32
constexpr unsigned kTitleStart = 0xC0;
constexpr unsigned kFormatStep = 8;
constexpr unsigned kNoDownmix = 0x10;
}  // namespace track
namespace sectors {
constexpr size_t kBytes = 12;
constexpr size_t kMark = 0;   // u32, 0x01000000
constexpr size_t kFirst = 4;  // from ATS_01_1.AOB's first (u32)
constexpr size_t kLast = 8;   // u32
}  // namespace sectors
// With stills, per track: the unit shown, and where its showings are.
namespace still_entry {
constexpr size_t kBytes = 6;
constexpr size_t kUnit = 0;          // 1-based
constexpr size_t kFirstShowing = 2;  // u16, from the still table
constexpr size_t kLastShowing = 4;   // u16, its last byte
}  // namespace still_entry
namespace showing {
constexpr size_t kBytes = 10;
constexpr size_t kStill = 0;  // its number in the unit
constexpr size_t kTrack = 3;  // the track it belongs to
}  // namespace showing
}  // namespace atsi

// AUDIO_PP.IFO, the simple audio manager: one block, copied eight times.
namespace samg {
constexpr size_t kId = 0x00;       // "DVDAUDIOSAPP"
constexpr size_t kTracks = 0x0C;   // u16
constexpr size_t kVersion = 0x0E;  // u16
constexpr size_t kFirstTrack = 0x10;
namespace track {
constexpr size_t kBytes = 52;
constexpr size_t kTitle = 2;        // u8
constexpr size_t kNumber = 3;       // u8
constexpr size_t kFirstPts = 4;     // u32
constexpr size_t kPtsLength = 8;    // u32
constexpr size_t kFlags = 16;       // 0xC8 on a title's first track, 0x48 on the rest
constexpr size_t kBits = 17;
constexpr size_t kRates = 18;
constexpr size_t kAssignment = 19;
constexpr size_t kFirstSector = 40;       // absolute on the disc (u32)
constexpr size_t kFirstSectorAgain = 44;  // u32
constexpr size_t kLastSector = 48;        // u32
}  // namespace track
}  // namespace samg

// AUDIO_SV.IFO, the still set: its units, each a run of AUDIO_SV.VOB.
namespace asvs {
constexpr size_t kId = 0x00;            // "DVDAUDIOASVS"
constexpr size_t kUnits = 0x0C;         // u16
constexpr size_t kVersion = 0x0E;       // u16
constexpr size_t kVobSector = 0x10;     // AUDIO_SV.VOB from this file's first (u32)
constexpr size_t kVobLastSector = 0x14; // from AUDIO_SV.VOB's first (u32)
constexpr size_t kAttributes = 0x18;    // u16
constexpr size_t kPalette = 0x20;       // 16 entries of 4 bytes
constexpr size_t kFirstUnit = 0x60;
constexpr size_t kStillPointers = 0x378;  // u16 a still, its sector in its unit
namespace unit {
constexpr size_t kBytes = 8;
constexpr size_t kStills = 0;  // u8
constexpr size_t kNumber = 2;  // u16, its first still's number on the disc
constexpr size_t kStart = 4;   // from AUDIO_SV.VOB's first sector (u32)
}  // namespace unit
}  // namespace asvs

}  // namespace lumauth::ifo_layout
