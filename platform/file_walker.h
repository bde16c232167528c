#pragma once
// Finding files by pattern in a folder tree, for the music list and the
// picture pool. A long search would freeze the window, so the walk calls
// back before entering each subfolder.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

// Called with true before each subfolder is entered (show the busy cursor,
// let the window handle its events), with false when a folder's subfolders
// are done.
using WalkPump = std::function<void(bool busy)>;

// Collects into `results` the paths of the files under `folder` matching any
// of the "|"-separated patterns (none: every file), the folder's own files
// pattern by pattern before its subfolders, depth first. `folder` gets its
// trailing separator. Unreadable folders give nothing; a folder that leads
// back to one being walked (through a link) is skipped. Returns results'
// size.
int find_files(std::string& folder, std::string_view patterns, std::vector<std::string>& results,
               bool recurse, const WalkPump& pump = {});

}  // namespace lum
