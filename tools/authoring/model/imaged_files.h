#pragma once
// Whether a file a project names will be in an image of the project's
// folder, whole: genisoimage takes the folder as it finds it, so a file
// outside it is simply absent, a symbolic link becomes an empty entry, and
// an unreadable file is skipped with a warning.
#include <string>

namespace lumauth {

// Why `path` (GBK) would not be in an image of `folder` (GBK, ends with "/")
// with its content (UTF-8: missing, outside the folder, reached through a
// link, not a plain file, empty, unreadable); empty when it would be.
std::string imaged_file_problem(const std::string& path, const std::string& folder);

}  // namespace lumauth
