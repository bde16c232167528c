#include "authoring_disc.h"

#include <algorithm>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/paths.h"
#include "project/disc_folder_layout.h"

namespace lumauth {

using lum::G;
namespace fs = lum::fs;

namespace {

// Made projects are a few hundred kilobytes; anything far larger is not one.
constexpr size_t kMostProjectBytes = 64u << 20;

std::string utf8(const std::string& gbk) { return lum::gbk_to_utf8(gbk); }

const char* app_name(lum::ProjectFamily family) { return lum::authoring_program(family).name; }

// A file the project names by its full path: the file of the same name in
// the project's own folder when there is one (a copied or moved disc folder
// holds its own files), else the file at the path stored.
std::string locate(const std::string& stored, const std::string& beside) {
  if (stored.empty()) return {};
  const std::string own = beside + lum::file_name_of(stored);
  if (fs::is_file(own)) return own;
  return fs::is_file(stored) ? stored : std::string();
}

// The DVD-lab background of a track: 图片/ + its name on the disc + ".jpg";
// the name of the audio copy, the menu text, or else the one picture whose
// name starts with the track number.
std::string dvdlab_picture(const std::string& pictures, const AuthoringTrack& t) {
  std::vector<std::string> names;
  const std::string audio_name = lum::base_name_of(t.audio_stored);
  for (const std::string& n : {without_trailing_blanks(audio_name), t.label})
    if (!n.empty() && fs::is_file(pictures + n + ".jpg")) return pictures + n + ".jpg";
  const std::string number = (t.number < 10 ? "0" : "") + std::to_string(t.number) + ".";
  for (const std::string& name : fs::list_folder(pictures, "*.jpg", fs::EntryKind::Files))
    if (name.compare(0, number.size(), number) == 0) return pictures + name;
  return {};
}

}  // namespace

std::string without_trailing_blanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string shown_file_name(const std::string& path) {
  const std::string name = lum::file_name_of(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return without_trailing_blanks(name);
  return without_trailing_blanks(name.substr(0, dot)) + name.substr(dot);
}

std::vector<std::string> AuthoringDisc::folders_used() const {
  std::vector<std::string> folders;
  const auto note = [&](const std::string& file) {
    if (file.empty()) return;
    std::string folder = lum::folder_of(file);
    // 曲目/ and 图片/ of the project's own folder count as that folder.
    if (folder.compare(0, project_folder.size(), project_folder) == 0) folder = project_folder;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  };
  for (const AuthoringTrack& t : tracks) note(t.audio), note(t.picture);
  note(cover);
  std::stable_partition(folders.begin(), folders.end(),
                        [&](const std::string& f) { return f == project_folder; });
  return folders;
}

int AuthoringDisc::missing_audio() const {
  int n = 0;
  for (const auto& t : tracks) n += t.audio.empty();
  return n;
}

namespace {

// The project file at `project_path` as the program of `family` reads it;
// nothing, with `error` said, when it is missing, unreadable, of the other
// program, not one of ours, damaged or cut off.
std::optional<lum::DiscProject> read_disc_project(const std::string& project_path,
                                                  lum::ProjectFamily family, std::string& error) {
  const std::string shown = utf8(project_path);
  if (!fs::is_file(project_path)) {
    error = "找不到工程文件：" + shown;
    return std::nullopt;
  }
  auto bytes = fs::read_plain_file(project_path, kMostProjectBytes);
  if (!bytes) {
    error = "无法读取工程文件：" + shown;
    return std::nullopt;
  }
  auto file = lum::read_project(*bytes);
  if (!file) {
    error = std::string("不是") + app_name(family) + "工程文件，或文件已损坏：" + shown;
    return std::nullopt;
  }
  if (file->family != family) {
    error = std::string("这是") + app_name(file->family) + "的工程文件，不能用" +
            app_name(family) + "打开：" + shown;
    return std::nullopt;
  }
  auto project = lum::describe_project(*file);
  if (!project || !project->kind || project->tracks.empty()) {
    error = "工程文件不完整或已损坏（曲目、菜单或音频文件对不上）：" + shown;
    return std::nullopt;
  }
  return project;
}

// A discWelder project names each track's title and picture, and the cover.
void find_named_pictures(const std::string& pictures_folder, AuthoringDisc& disc) {
  for (size_t i = 0; i < disc.tracks.size(); ++i) {
    const lum::ProjectTrack& pt = disc.project.tracks[i];
    AuthoringTrack& t = disc.tracks[i];
    t.label = without_trailing_blanks(pt.title);
    t.picture_stored = pt.picture;
    t.picture = locate(pt.picture, pictures_folder);
    t.picture_named = true;
  }
  for (const lum::CoverPicture& c : disc.project.covers)
    if (c.use == "menu") disc.cover = locate(c.path, pictures_folder);
}

// A DVD-lab project labels its tracks on the menu pages; their pictures and
// the cover are found by name in the pictures folder.
void find_pictures_by_name(const std::string& pictures_folder, AuthoringDisc& disc) {
  for (const lum::MenuPage& page : disc.project.pages)
    for (const lum::MenuButton& b : page.buttons)
      disc.tracks[static_cast<size_t>(b.track - 1)].label = without_trailing_blanks(b.label);
  for (AuthoringTrack& t : disc.tracks) t.picture = dvdlab_picture(pictures_folder, t);
  const std::string cover =
      pictures_folder + G(lum::disc_layout::kCoverName) + lum::disc_layout::kPictureExtension;
  if (fs::is_file(cover)) disc.cover = cover;
}

}  // namespace

OpenResult open_authoring_disc(const std::string& project_path, lum::ProjectFamily family) {
  OpenResult result;
  auto project = read_disc_project(project_path, family, result.error);
  if (!project) return result;

  AuthoringDisc disc;
  disc.project_path = project_path;
  disc.project_folder = lum::folder_of(project_path);
  if (disc.project_folder.empty()) disc.project_folder = "./";
  disc.disc_name = lum::base_name_of(project_path);
  disc.kind = *project->kind;
  disc.project = std::move(*project);
  // A copied or moved disc folder holds its own files: they come first.
  const std::string tracks_folder = disc.project_folder + G(lum::disc_layout::kTrackCopies);
  const std::string pictures_folder = disc.project_folder + G(lum::disc_layout::kPictures);
  for (const lum::ProjectTrack& pt : disc.project.tracks) {
    AuthoringTrack t;
    t.number = pt.number;
    t.song_title = without_trailing_blanks(pt.song_title);
    t.audio_stored = pt.audio;
    t.audio = locate(pt.audio, tracks_folder);
    disc.tracks.push_back(std::move(t));
  }
  if (lum::authoring_program(family).names_track_pictures)
    find_named_pictures(pictures_folder, disc);
  else
    find_pictures_by_name(pictures_folder, disc);
  result.disc = std::move(disc);
  return result;
}

}  // namespace lumauth
