/*
 * Walks a folder tree depth first and appends the matching paths to the caller's vector.
 * find_files starts the chain of open folders with the start folder's identity, and find_files_in
 * extends it by each subfolder for as long as the walk is inside.
 */
#include "platform/file_walker.h"

#include <algorithm>
#include <utility>

#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/paths.h"

namespace lum {

namespace {

using FolderId = std::pair<uint64_t, uint64_t>;

// `open` holds the folders from the start of the walk down to this one: a
// link back to one of them would send the walk round for ever.
void find_files_in(std::string& folder, const std::vector<std::string>& pattern_list,
                   std::vector<std::string>& results, bool recurse, const WalkPump& pump,
                   std::vector<FolderId>& open) {
  folder = with_trailing_separator(folder);
  for (const auto& pattern : pattern_list)
    for (auto& name : fs::list_folder(folder, pattern, fs::EntryKind::Files))
      results.push_back(folder + name);
  if (!recurse) return;
  auto subfolders = fs::list_folder(folder, "*", fs::EntryKind::Folders);
  for (const auto& name : subfolders) {
    if (pump) pump(true);
    std::string sub = folder + name;
    auto id = fs::folder_identity(sub);
    // A folder without an identity is skipped as well. Only the open chain is compared, so a
    // folder reached by two separate links is walked twice.
    if (!id || std::find(open.begin(), open.end(), *id) != open.end()) continue;
    open.push_back(*id);
    find_files_in(sub, pattern_list, results, true, pump, open);
    open.pop_back();
  }
  // A nested call may already have ended the busy state; the next sibling's pump(true) brings it
  // back.
  if (pump && !subfolders.empty()) pump(false);
}

}  // namespace

int find_files(std::string& folder, std::string_view patterns, std::vector<std::string>& results,
               bool recurse, const WalkPump& pump) {
  std::vector<std::string> pattern_list =
      patterns.empty() ? std::vector<std::string>{"*.*"} : text::split(patterns, "|");
  std::vector<FolderId> open;
  if (auto id = fs::folder_identity(folder)) open.push_back(*id);
  find_files_in(folder, pattern_list, results, recurse, pump, open);
  // Counts entries that were in the vector before the call too.
  return static_cast<int>(results.size());
}

}  // namespace lum
