#pragma once
// The disc project file of this program, read and written here and nowhere
// else. Both authoring families use it: ".dal" projects (DVD-lab kinds:
// DTS-Audio-DVD, Audio-DVD, AC3-Audio-DVD) and ".wld" projects (DVD-Audio).
//
// Layout
//   header  8 bytes: "LMRPRJ", the format version (0x01), the family
//           ('D' for a DVD-lab project, 'W' for a discWelder project)
//   fields  to the end of the file, each
//             [role: 1 byte][length: 1 byte][text: `length` bytes]
//
// Every text carries its byte length in the byte ahead of it, so a text may
// only be replaced in place by one of the same byte length; that is how a
// template becomes a disc. Texts are GBK; numbers are decimal texts. A
// field's meaning comes from its role and from the record it belongs to: a
// record starts with a Page, Track or Cover field and runs to the next one.
//
//   role  name            where           text
//   0x01  Volume          header part     the disc's volume name
//   0x02  TrackCount      header part     n, the number of tracks
//   0x03  PageCount       header part     the number of menu pages
//   0x04  TracksPerPage   header part     the most buttons on one menu page
//   0x08  Cover           starts a cover  what the cover picture is used for
//   0x09  CoverPicture    cover           the cover picture file, ".jpg"
//   0x10  Page            starts a page   the page number, 1-based
//   0x11  PageTitle       page            the album title shown on the page
//   0x12  Button          page            the number of the track it plays;
//                                         the next field is its label
//   0x13  ButtonLabel     page            the button's text on the menu
//   0x18  Track           starts a track  the track number, 1-based
//   0x19  TrackTitle      track           the track's name (discWelder)
//   0x1A  AlbumTitle      track           album title on the track screen
//   0x1B  SongTitle       track           song title on the track screen
//   0x1C  Credit          track           credit line on the track screen
//   0x1D  AudioSource     track           the audio file imported, with its
//                                         extension
//   0x1E  Audio           track           the audio file the track plays, with
//                                         its extension
//   0x1F  Picture         track           the still picture shown while the
//                                         track plays (discWelder), ".jpg"
//
// File names (CoverPicture, AudioSource, Audio, Picture) are relative to the
// project's own folder ("曲目/01.Title    .dts"), so that the disc folder may
// lie as deep as the user likes and may be moved; projects written before
// hold full paths, which readers still take.
// Role bytes lie below 0x20, so no role byte reads as a character of a text.
// A DVD-lab project's disc kind is told by the extension of its audio files:
// ".dts" DTS-Audio-DVD, ".wav" Audio-DVD, ".ac3" AC3-Audio-DVD. Its pictures
// are not named in it: the cover is "图片/封面.jpg" and a track's background
// "图片/" + the track's button label without trailing blanks + ".jpg", beside
// the project; a disc without pictures shows the page and track texts.
// A reader skips roles it does not know.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/disc_kind.h"

namespace lum {

enum class ProjectRole : uint8_t {
  Volume = 0x01,
  TrackCount = 0x02,
  PageCount = 0x03,
  TracksPerPage = 0x04,
  Cover = 0x08,
  CoverPicture = 0x09,
  Page = 0x10,
  PageTitle = 0x11,
  Button = 0x12,
  ButtonLabel = 0x13,
  Track = 0x18,
  TrackTitle = 0x19,
  AlbumTitle = 0x1A,
  SongTitle = 0x1B,
  Credit = 0x1C,
  AudioSource = 0x1D,
  Audio = 0x1E,
  Picture = 0x1F,
};

struct ProjectField {
  ProjectRole role;
  std::string text;  // GBK, at most 255 bytes
  bool operator==(const ProjectField&) const = default;
};

struct ProjectFile {
  ProjectFamily family = ProjectFamily::DvdLab;
  std::vector<ProjectField> fields;
  bool operator==(const ProjectFile&) const = default;
};

inline constexpr size_t kProjectHeaderBytes = 8;
inline constexpr size_t kProjectTextMaxBytes = 255;

// The file's bytes; empty when a text is longer than 255 bytes.
std::string write_project(const ProjectFile& project);
// Nothing when the header is not ours or a field runs past the end.
std::optional<ProjectFile> read_project(std::string_view bytes);

}  // namespace lum
