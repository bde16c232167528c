/*
 * Moves each file that a copy would overwrite into a hidden folder and records the move in a map.
 * put_back() undoes the recorded moves; let_go() empties the map first, so the destructor then has
 * nothing to restore.
 */
#include "disc/earlier_disc_files.h"

#include <unistd.h>

#include "core/file_ops.h"
#include "core/paths.h"

namespace lum {

EarlierDiscFiles::EarlierDiscFiles(const std::string& disc_folder, IFileCopier& copier)
    : disc_folder_(disc_folder),
      copier_(copier),
      aside_(disc_folder + ".lumarest-earlier-" + std::to_string(::getpid()) + kSep) {}

EarlierDiscFiles::~EarlierDiscFiles() { put_back(); }

std::string EarlierDiscFiles::aside_path(const std::string& path) const {
  // Flat: the disc folder's subfolders are one level deep, and "/" never
  // comes inside a name.
  std::string relative = path.substr(disc_folder_.size());
  for (char& c : relative)
    if (c == kSep) c = '|';
  return aside_ + relative;
}

bool EarlierDiscFiles::copy(const std::string& from, const std::string& to) {
  std::string source = from;
  const bool inside = to.compare(0, disc_folder_.size(), disc_folder_) == 0;
  // A path already in the map now holds this run's own copy, which must not take the earlier
  // file's place aside.
  if (inside && fs::is_file(to) && set_aside_.count(to) == 0) {
    // Compared before the move, while both paths can still be looked up.
    const bool is_source = fs::file_identity(from) == fs::file_identity(to);
    const std::string aside = aside_path(to);
    if (!fs::make_folder(aside_) || !fs::move_file(to, aside)) return false;
    set_aside_[to] = aside;
    if (is_source) source = aside;
  }
  return copier_.copy(source, to);
}

bool EarlierDiscFiles::put_back() {
  bool all = true;
  for (auto it = set_aside_.begin(); it != set_aside_.end();) {
    // The run's own copy, if one is still there, makes way for the earlier file.
    if (fs::is_file(it->second)) fs::remove_file(it->first);
    if (fs::move_file(it->second, it->first)) {
      it = set_aside_.erase(it);
    } else {
      // The entry stays in the map, so a later call or the destructor tries again.
      all = false;
      ++it;
    }
  }
  if (all) fs::remove_empty_folder(aside_);
  return all;
}

void EarlierDiscFiles::let_go() {
  set_aside_.clear();
  fs::remove_tree(aside_);
}

}  // namespace lum
