#pragma once
// File operations on GBK paths (converted to the file system's UTF-8 at the
// call). None of them throws; failures are results.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lum::fs {

bool exists(const std::string& path);  // file or folder
bool is_file(const std::string& path);
bool is_folder(const std::string& path);
int64_t size_of(const std::string& path);  // -1 when missing

bool copy_file(const std::string& from, const std::string& to);  // replaces `to`
// Renames or moves; fails when `to` exists, never replaces it.
bool move_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& path);
// Removes a folder with everything in it (links are removed, not followed);
// true when nothing is left at `path`, also when there was nothing.
bool remove_tree(const std::string& path);
bool make_folder(const std::string& path);  // one level; an existing folder is fine
bool is_writable(const std::string& path);  // by this process
bool remove_empty_folder(const std::string& path);  // only when empty
bool set_permissions(const std::string& path, unsigned mode);

// The first `max_bytes` bytes of the file (all of a smaller one); nothing
// when it cannot be read.
std::optional<std::string> read_file(const std::string& path, size_t max_bytes);
// The same for a plain file only: a FIFO, a device or a folder gives
// nothing, at once (opening a FIFO to read would wait for a writer).
std::optional<std::string> read_plain_file(const std::string& path, size_t max_bytes);
bool write_file(const std::string& path, const std::string& data);  // replaces

enum class EntryKind { Files, Folders };
// Names (not paths) of the entries of `folder` whose names match the
// wildcard `pattern` (* and ?, ASCII letters compared case-insensitively,
// ? standing for one character, two-byte ones included),
// hidden ones included, "." and ".." never, sorted by sort_names. An
// unreadable folder gives nothing.
std::vector<std::string> list_folder(const std::string& folder, const std::string& pattern,
                                     EntryKind kind);
// Sorts names as the Windows file system lists a folder: by name, letters
// compared without case, so "01 Alpha.wav" ... "08 Hotel.wav" keep their order
// whatever order this file system keeps them in.
void sort_names(std::vector<std::string>& names);
bool wildcard_match(const std::string& pattern, const std::string& name);

// What names a folder on its device (device and inode), the same through every
// link that leads to it; nothing when it cannot be read.
std::optional<std::pair<uint64_t, uint64_t>> folder_identity(const std::string& path);
// The same for a file (links followed): two paths of one file give one identity.
std::optional<std::pair<uint64_t, uint64_t>> file_identity(const std::string& path);

}  // namespace lum::fs
