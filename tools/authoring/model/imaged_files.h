#pragma once
// Whether a file a project names is the disc folder's own, whole: the
// folder is the disc as the user keeps, moves and burns it, so an image is
// made only of what lies in it as plain, readable files (not of a file
// outside it, nor through a link that leads out of it).
#include <string>

namespace lumauth {

// Why `path` (GBK) would not be in an image of `folder` (GBK, ends with "/")
// with its content (UTF-8: missing, outside the folder, reached through a
// link, not a plain file, empty, unreadable); empty when it would be.
std::string imaged_file_problem(const std::string& path, const std::string& folder);

}  // namespace lumauth
