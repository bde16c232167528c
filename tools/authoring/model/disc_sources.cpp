/*
 * Gathers the files a disc is made of and guards them before and during the making of its image.
 * disc_source_files gives the one list the checks start from: source_file_problems tests each
 * entry, and image_path_problem widens the list with stored names and extra files before comparing
 * it with the target. Those comparisons go by file identity, not by path text. SourceSnapshot
 * stats the files it is given once at construction and again in changed(), so it has to be built
 * before the first source is read.
 */
#include "disc_sources.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "imaged_files.h"
#include "picture_file.h"

namespace lumauth {

namespace {

std::string utf8(const std::string& gbk) { return lum::gbk_to_utf8(gbk); }

// Compares path text only, so two spellings of one file both stay; the order of first mention is
// kept.
void add_once(std::vector<std::string>& files, const std::string& file) {
  if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
}

// The file a path leads to, links followed; nothing when there is none.
std::optional<std::pair<uint64_t, uint64_t>> identity(const std::string& gbk) {
  return lum::fs::file_identity(gbk);
}

}  // namespace

std::vector<std::string> disc_source_files(const AuthoringDisc& disc) {
  std::vector<std::string> files;
  for (const AuthoringTrack& t : disc.tracks) add_once(files, t.audio);
  for (const AuthoringTrack& t : disc.tracks) add_once(files, t.picture);
  add_once(files, disc.cover);
  return files;
}

std::string source_problem(const AuthoringDisc& disc, const std::string& file, QImage* picture) {
  const std::string why = imaged_file_problem(file, disc.project_folder);
  // The picture is decoded only after the file itself has passed, so *picture stays untouched when
  // an earlier reason is returned.
  if (!why.empty() || !picture) return why;
  // A picture the disc shows is used whole or not at all.
  PictureRead read = read_picture(file);
  *picture = std::move(read.image);
  return read.problem;
}

std::vector<std::string> source_file_problems(const AuthoringDisc& disc) {
  std::vector<std::string> pictures;
  for (const AuthoringTrack& t : disc.tracks) add_once(pictures, t.picture);
  add_once(pictures, disc.cover);
  std::vector<std::string> problems;
  for (const std::string& file : disc_source_files(disc)) {
    QImage picture;
    // Only files shown as pictures are decoded; audio gets the file checks alone.
    const bool shown = std::find(pictures.begin(), pictures.end(), file) != pictures.end();
    const std::string why = source_problem(disc, file, shown ? &picture : nullptr);
    if (!why.empty()) problems.push_back(utf8(file) + "：" + why);
  }
  return problems;
}

std::string image_path_problem(const AuthoringDisc& disc, const std::string& image,
                               const std::vector<std::string>& also) {
  const auto target = identity(image);
  // Without this return, an empty target would equal the empty identity of a missing project file,
  // and a new image name would be refused.
  if (!target) return {};
  if (identity(disc.project_path) == target)
    return "镜像文件 " + utf8(image) + " 就是工程文件本身，不能写在它上面。";
  std::vector<std::string> named = disc_source_files(disc);
  for (const AuthoringTrack& t : disc.tracks) add_once(named, t.audio_stored), add_once(named, t.picture_stored);
  for (const lum::CoverPicture& c : disc.project.covers) add_once(named, c.path);
  for (const std::string& f : also) add_once(named, f);
  for (const std::string& f : named)
    if (identity(f) == target)
      return "镜像文件 " + utf8(image) + " 就是工程用到的文件 " + utf8(f) + "，不能写在它上面。";
  return {};
}

SourceSnapshot::SourceSnapshot(std::vector<std::string> files) : files_(std::move(files)) {
  for (const std::string& f : files_) stamps_.push_back(stamp_of(f));
}

// A failed stat leaves found false and the rest zero, so a file missing both times counts as
// unchanged, while one that appears or vanishes differs.
SourceSnapshot::Stamp SourceSnapshot::stamp_of(const std::string& path) {
  Stamp s;
  struct stat st {};
  if (::stat(utf8(path).c_str(), &st) != 0) return s;
  s.found = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modified = st.st_mtim;
  return s;
}

std::vector<std::string> SourceSnapshot::changed() const {
  std::vector<std::string> files;
  for (size_t i = 0; i < files_.size(); ++i)
    if (!(stamp_of(files_[i]) == stamps_[i])) files.push_back(files_[i]);
  return files;
}

}  // namespace lumauth
