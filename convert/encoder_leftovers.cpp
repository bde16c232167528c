/*
 * Remembers which text files the given folders hold at construction; sweep lists the same folders
 * again and deletes the paths that were not remembered.
 */
#include "convert/encoder_leftovers.h"

#include "convert/conversion_target.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/output_tree.h"

namespace lum {

namespace {

std::vector<std::string> text_files_in(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& name : fs::list_folder(folder, "*.txt", fs::EntryKind::Files))
    paths.push_back(folder + name);
  return paths;
}

}  // namespace

std::vector<std::string> encoder_folders(const std::string& output_root) {
  std::vector<std::string> folders;
  for (const auto& t : conversion_targets()) folders.push_back(output_root + G(t.subfolder));
  folders.push_back(output_tree::folder(output_root, output_tree::kChannelTracks));
  return folders;
}

TextFileSweep::TextFileSweep(std::vector<std::string> folders) : folders_(std::move(folders)) {
  // Reads the member, since the parameter has been moved from. Build the object before the
  // encoders start, or their first logs count as files that were already there.
  for (const auto& folder : folders_)
    for (auto& path : text_files_in(folder)) before_.insert(std::move(path));
}

void TextFileSweep::sweep() const {
  // Both passes build paths through text_files_in, so plain string comparison matches them.
  for (const auto& folder : folders_)
    for (const auto& path : text_files_in(folder))
      if (before_.count(path) == 0) fs::remove_file(path);
}

}  // namespace lum
