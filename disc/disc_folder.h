#pragma once
// The disc folder the user names in the save dialog, and the files in it
// that are not the project.
#include <string>
#include <vector>

#include "disc/disc_kind.h"
#include "disc/disc_track.h"

namespace lum {

// The disc's name from the file name typed in the save dialog: a trailing
// ".dal" or ".wld" is dropped. Empty when there is no name.
std::string disc_name_from(const std::string& file_name);

// The save dialog's filter: the kind's name, then "|*.dal" or "|*.wld".
std::string disc_file_filter(DiscKind kind);

// Folders in the disc folder (GBK, end with "/").
std::string disc_tracks_folder(const std::string& disc_folder);    // 曲目/
std::string disc_pictures_folder(const std::string& disc_folder);  // 图片/

// One line per track, its number, "." and tidied title, each ending in CR LF.
std::string track_list_text(const std::vector<DiscTrack>& tracks);
// Writes the track list as 曲目/曲目列表.txt, replacing an older one.
bool write_track_list(const std::string& disc_folder, const std::vector<DiscTrack>& tracks);

}  // namespace lum
