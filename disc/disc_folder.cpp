#include "disc/disc_folder.h"

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/paths.h"
#include "project/disc_folder_layout.h"

namespace lum {

std::string disc_name_from(const std::string& file_name) {
  // The start of each of the last four characters (a two-byte character
  // counts as one).
  std::vector<size_t> starts;
  for (size_t i = 0; i < file_name.size(); i += text::is_lead_byte(file_name[i]) ? 2 : 1)
    starts.push_back(i);
  // A name of four characters or fewer is kept whole: cutting it would leave
  // no name, and the disc folder would be the chosen folder itself.
  if (starts.size() <= 4) return file_name;
  const size_t tail = starts[starts.size() - 4];
  if (std::string(".dal;.wld").find(file_name.substr(tail)) != std::string::npos)
    return file_name.substr(0, tail);
  return file_name;
}

DiscPlace disc_place_from(const std::string& chosen) {
  DiscPlace place;
  place.name = disc_name_from(file_name_of(chosen));
  const std::string trimmed = text::trim(place.name);
  if (trimmed.empty() || place.name.front() == '.') {
    place.refusal = G("光盘名称不能是空白，也不能以“.”开头，请换一个名称！");
    return place;
  }
  std::string folder = folder_of(chosen);
  std::string parent = folder;
  while (parent.size() > 1 && parent.back() == kSep) parent.pop_back();
  place.folder = file_name_of(parent) == place.name ? folder : folder + place.name + kSep;
  return place;
}

bool MadeFolders::make(const std::string& folder) {
  // The missing folders from the deepest up, then made from the top down.
  std::vector<std::string> missing;
  std::string f = folder;
  while (!f.empty() && !fs::is_folder(f)) {
    missing.push_back(f);
    while (f.size() > 1 && f.back() == kSep) f.pop_back();
    f = folder_of(f);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::make_folder(*it)) return false;
    made_.push_back(*it);
  }
  return fs::is_folder(folder);
}

void MadeFolders::remove_empty() const {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) fs::remove_empty_folder(*it);
}

std::string disc_file_filter(DiscKind kind) {
  const DiscKindInfo& k = disc_kind_info(kind);
  return G(k.kind_name) + "|*" + k.program().project_extension;
}

std::string tracks_subfolder() { return G(disc_layout::kTrackCopies); }
std::string pictures_subfolder() { return G(disc_layout::kPictures); }
std::string disc_tracks_folder(const std::string& disc_folder) {
  return disc_folder + tracks_subfolder();
}
std::string disc_pictures_folder(const std::string& disc_folder) {
  return disc_folder + pictures_subfolder();
}

std::string track_list_text(const std::vector<DiscTrack>& tracks) {
  std::string list;
  for (const DiscTrack& track : tracks) list += track.name + "\r\n";
  return list;
}

bool write_track_list(const std::string& disc_folder, const std::vector<DiscTrack>& tracks) {
  return fs::write_file(disc_tracks_folder(disc_folder) + G(disc_layout::kTrackList),
                        track_list_text(tracks));
}

}  // namespace lum
