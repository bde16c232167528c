#pragma once
// The disc folder the user names in the save dialog, and the files in it
// that are not the project.
#include <string>
#include <vector>

#include "disc/disc_track.h"
#include "project/disc_kind.h"

namespace lum {

// The disc's name from the file name typed in the save dialog: a trailing
// ".dal" or ".wld" is dropped. Empty when there is no name.
std::string disc_name_from(const std::string& file_name);

// The disc the save dialog's answer names: its name and its folder (ends
// with "/"), or why the name cannot be a disc's.
struct DiscPlace {
  std::string name;
  std::string folder;
  std::string refusal;  // GBK message; empty when the place is good
};
// `chosen` is the dialog's path. The disc folder is the chosen folder plus
// the disc's name, except when the chosen folder already is that disc's
// folder (its old project was chosen, or the dialog stepped into it): a
// disc made again replaces itself instead of nesting a copy inside.
// Empty names, names of blanks and names beginning with "." are refused:
// they would make hidden folders or put the disc's files loose in the
// chosen folder.
DiscPlace disc_place_from(const std::string& chosen);

// Creates a folder with every missing parent, remembering which it made,
// so that a stopped run can take away what it added and nothing older.
class MadeFolders {
 public:
  // False when `folder` is still missing afterwards.
  bool make(const std::string& folder);
  // Removes the folders made here that are empty, deepest first.
  void remove_empty() const;

 private:
  std::vector<std::string> made_;
};

// The save dialog's filter: the kind's name, then "|*.dal" or "|*.wld".
std::string disc_file_filter(DiscKind kind);

// Folders in the disc folder (GBK, end with "/"): their names, as the
// project refers to them, and their full paths.
std::string tracks_subfolder();    // 曲目/
std::string pictures_subfolder();  // 图片/
std::string disc_tracks_folder(const std::string& disc_folder);
std::string disc_pictures_folder(const std::string& disc_folder);

// One line per track, its number, "." and tidied title, each ending in CR LF.
std::string track_list_text(const std::vector<DiscTrack>& tracks);
// Writes the track list as 曲目/曲目列表.txt, replacing an older one.
bool write_track_list(const std::string& disc_folder, const std::vector<DiscTrack>& tracks);

}  // namespace lum
