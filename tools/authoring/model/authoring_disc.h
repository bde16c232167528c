#pragma once
// A disc project opened by an authoring stand-in: the project as the disc
// maker wrote it, with every file it names found on disk (or marked
// missing). Paths and project texts are GBK, as everywhere in the program;
// messages are UTF-8 for the window and the terminal.
#include <optional>
#include <string>
#include <vector>

#include "project/disc_kind.h"
#include "project/disc_project.h"

namespace lumauth {

struct AuthoringTrack {
  int number = 0;
  std::string label;         // the menu text (DVD-lab) or title (discWelder), blanks cut
  std::string song_title;    // DVD-lab track screen, blanks cut
  std::string audio_stored;  // as the project names it
  std::string audio;         // where it was found; empty when missing
  std::string picture;       // the track's still picture; empty when there is none
  bool picture_named = false;  // the project names a picture (discWelder)
  std::string picture_stored;  // discWelder: as the project names it
};

struct AuthoringDisc {
  std::string project_path;    // GBK
  std::string project_folder;  // ends with "/"
  std::string disc_name;       // the project's file name without extension
  lum::DiscKind kind = lum::DiscKind::DtsAudioDvd;
  lum::DiscProject project;
  std::string cover;           // the cover picture; empty when there is none
  std::vector<AuthoringTrack> tracks;

  int missing_audio() const;
  // The folders (GBK) the files found were taken from, the project's own
  // first when it gave any.
  std::vector<std::string> folders_used() const;
};

struct OpenResult {
  std::optional<AuthoringDisc> disc;
  std::string error;  // UTF-8, when there is no disc
};

// Reads and checks the project at `project_path` (GBK) for the authoring
// program of `family`. A project of the other family, a file that is not a
// project of ours, a damaged or cut-off one are refused with a message.
OpenResult open_authoring_disc(const std::string& project_path, lum::ProjectFamily family);

// GBK text without its trailing blanks.
std::string without_trailing_blanks(std::string text);
// A file's name as a person reads it: the blanks that fit it to its
// placeholder, between the name and the extension, left out.
std::string shown_file_name(const std::string& path);

}  // namespace lumauth
