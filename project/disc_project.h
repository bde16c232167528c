#pragma once
// A project file read as the disc it describes: what an authoring program
// needs to make the disc from the project alone. Texts are as stored (GBK,
// fitted texts keep their trailing blanks).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/disc_kind.h"
#include "project/project_format.h"

namespace lum {

struct MenuButton {
  int track = 0;      // the track it plays, 1-based
  std::string label;  // its text on the menu
};

struct MenuPage {
  int number = 0;
  std::string album_title;  // empty in discWelder projects
  std::vector<MenuButton> buttons;
};

struct ProjectTrack {
  int number = 0;
  std::string title;          // discWelder
  std::string album_title;    // DVD-lab track screen
  std::string song_title;     // DVD-lab track screen
  std::string credit_line;    // DVD-lab track screen
  std::string audio_source;   // DVD-lab: the file imported
  std::string audio;          // the file the track plays
  std::string picture;        // discWelder: still picture while it plays
};

struct CoverPicture {
  std::string use;   // "menu", "default-still", "slideshow-01" ...
  std::string path;
};

struct DiscProject {
  ProjectFamily family = ProjectFamily::DvdLab;
  std::optional<DiscKind> kind;  // by family and audio extension
  std::string volume_name;
  int tracks_per_page = 0;
  std::vector<CoverPicture> covers;
  std::vector<MenuPage> pages;
  std::vector<ProjectTrack> tracks;
};

// Nothing when the file is not a project of ours, or its counts, numbers and
// records do not agree (pages and tracks numbered 1, 2, ... as the header
// says, every button playing an existing track, every track with its audio
// file, and on a discWelder disc its title and picture).
std::optional<DiscProject> describe_project(const ProjectFile& project);
std::optional<DiscProject> read_disc_project(std::string_view bytes);

}  // namespace lum
