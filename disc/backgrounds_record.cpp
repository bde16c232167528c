/*
 * Keeps a set of full paths in memory, read from the record file on construction and written back
 * whole after a change. Copying adds a path and removal drops those of one folder, so both rely on
 * the set to tell recorded files from others.
 */
#include "disc/backgrounds_record.h"

#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/paths.h"

namespace lum {

namespace {
constexpr size_t kMostRecordBytes = 16 << 20;
}

BackgroundsRecord::BackgroundsRecord(std::string record_file)
    : record_file_(std::move(record_file)) {
  // A record that can't be read counts as empty.
  const std::string text = fs::read_file(record_file_, kMostRecordBytes).value_or("");
  for (const auto& line : text::split(text, "\n"))
    if (!line.empty()) paths_.insert(line);
}

void BackgroundsRecord::remove_earlier_pictures(const std::string& folder) {
  std::set<std::string> ours;  // base names
  for (auto it = paths_.begin(); it != paths_.end();) {
    if (folder_of(*it) == folder) {
      ours.insert(base_name_of(*it));
      // erase returns the next element, which keeps the loop valid while entries go.
      it = paths_.erase(it);
    } else {
      ++it;
    }
  }
  if (ours.empty()) return;
  // Matching goes by base name, so a recorded a.jpg also takes a.tmb and a.bkg with it.
  for (const char* pattern : {"*.tmb", "*.bkg", "*.jpg"})
    for (const auto& name : fs::list_folder(folder, pattern, fs::EntryKind::Files))
      if (ours.count(base_name_of(folder + name))) fs::remove_file(folder + name);
  save();
}

bool BackgroundsRecord::copy_in(const std::string& picture, const std::string& folder,
                                const std::string& name) {
  const std::string target = folder + name;
  if (target.find('\n') != std::string::npos) return false;  // the record holds lines
  if (fs::exists(target) && !contains(target)) return false;
  if (!fs::copy_file(picture, target)) return false;
  // Copying over a recorded picture adds no path, so the file is not rewritten.
  if (paths_.insert(target).second) save();
  return true;
}

void BackgroundsRecord::save() const {
  std::string text;
  for (const auto& p : paths_) text += p + "\n";
  fs::write_file(record_file_, text);
}

}  // namespace lum
