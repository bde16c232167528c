/*
 * Carries out file operations through Linux system calls for callers that hold paths as GBK text.
 * Public functions refuse an empty path, convert the rest to file-system bytes and hand those to
 * the system or to helpers that no longer convert. Listing goes the other way: entry names become
 * GBK, then are matched and sorted. Failures come back as false, -1, an empty optional or an empty
 * list. Copies and moves share one routine that builds the file under a temporary name first.
 */
#include "core/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/encoding.h"
#include "core/gbk_text.h"

namespace lum::fs {

namespace {

std::string native(const std::string& path) { return gbk_to_utf8(path); }

// Owns one descriptor and closes it on every way out; a negative number means none. Copying is
// forbidden because two owners would close the same number twice, and by then it could belong to
// another file.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes now so that a failed close (a full disk on some file systems) is seen.
  bool close() {
    int fd = fd_;
    // Cleared before closing, so the destructor does not close the number again even when this
    // close fails.
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// A write may take fewer bytes than asked: if 60 of 100 are accepted, the next call starts at byte
// 60 with 40 left. An interrupted call is simply repeated.
bool write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool copy_contents(int in, int out) {
  char buf[1 << 16];
  for (;;) {
    ssize_t r = ::read(in, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return true;
    if (!write_all(out, buf, static_cast<size_t>(r))) return false;
  }
}

// "/m/a.wav" gives "/m", "/a.wav" gives "/" and "a.wav" gives ".", so a file name can always be
// appended after a slash.
std::string folder_part(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Copies a regular file; with `exclusive` the target must not exist yet.
// The copy is written beside `to` and takes its name only when complete:
// a full disk or a stop half-way leaves nothing under that name (and a
// replaced file stays as it was).
bool copy_native(const std::string& from, const std::string& to, bool exclusive) {
  struct stat src {};
  // stat follows links, so a link to a file is copied as that file's contents; folders, pipes and
  // devices are refused.
  if (::stat(from.c_str(), &src) != 0 || !S_ISREG(src.st_mode)) return false;
  struct stat dst {};
  if (::stat(to.c_str(), &dst) == 0) {
    // Only saves a useless copy. The link call below is what guarantees that a target created in
    // the meantime is not replaced.
    if (exclusive) return false;
    // Copying a file onto itself would truncate it first.
    if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) return true;
  }
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.ok()) return false;
  // It must lie in the target's folder, since link and rename work only within one file system.
  std::string temp = folder_part(to) + "/.lumarest-copy-XXXXXX";
  Fd out(::mkostemp(temp.data(), O_CLOEXEC));
  if (!out.ok()) return false;
  // mkostemp creates a file for its owner alone, so the source's permission bits are set
  // afterwards. The close comes last because it can still report a write error.
  const bool written = copy_contents(in.get(), out.get()) &&
                       ::fchmod(out.get(), src.st_mode & 07777) == 0 && out.close();
  // link fails when the name exists, whereas rename replaces it in one step.
  const bool placed =
      written && (exclusive ? ::link(temp.c_str(), to.c_str()) == 0 : ::rename(temp.c_str(), to.c_str()) == 0);
  // After a link the file has two names and the temporary one must go; after a successful rename
  // that name is already gone.
  if (!placed || exclusive) ::unlink(temp.c_str());
  return placed;
}

bool is_dir_at(int dirfd, const char* name) {
  struct stat st {};
  return ::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Empties and removes the folder `name` under `parent` without following
// symbolic links (a link is removed, never what it points to).
bool remove_tree_at(int parent, const char* name) {
  // Opening relative to the parent's descriptor with O_NOFOLLOW makes a symbolic link fail here
  // instead of being entered.
  int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  // From here the stream owns the descriptor, so closedir closes it too; only a failed fdopendir
  // leaves that to this function.
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  bool ok = true;
  while (dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    // Some file systems do not report an entry's type, so an unknown one is looked up.
    bool sub = e->d_type == DT_DIR || (e->d_type == DT_UNKNOWN && is_dir_at(fd, e->d_name));
    if (sub) {
      // The recursive call stands first so that it runs even after an earlier failure; one
      // stubborn entry does not keep the others.
      ok = remove_tree_at(fd, e->d_name) && ok;
    } else if (::unlinkat(fd, e->d_name, 0) != 0) {
      ok = false;
    }
  }
  ::closedir(dir);
  return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && ok;
}

bool kind_matches(int dirfd, const dirent* e, EntryKind kind) {
  unsigned char t = e->d_type;
  if (t == DT_LNK || t == DT_UNKNOWN) {
    // A link counts as what it points to.
    struct stat st {};
    // A link whose target is missing fails here and is listed neither as a file nor as a folder.
    if (::fstatat(dirfd, e->d_name, &st, 0) != 0) return false;
    return kind == EntryKind::Folders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
  }
  return kind == EntryKind::Folders ? t == DT_DIR : t == DT_REG;
}

// Folds ASCII letters only. Two-byte characters are compared unchanged, because their second byte
// can have the value of a letter.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the character starting at s[i]: two bytes for a lead byte that
// has a byte after it.
size_t char_len(std::string_view s, size_t i) {
  return (text::is_lead_byte(s[i]) && i + 1 < s.size()) ? 2 : 1;
}

// On a mismatch the last star takes one more character and matching resumes behind it. For "*.wav"
// and "a.b.wav" the star grows from nothing to "a", "a." and "a.b", after which ".wav" fits.
bool match_from(std::string_view p, size_t pi, std::string_view n, size_t ni) {
  // Iterative with one backtrack point for the last "*": linear in practice.
  size_t star_p = std::string_view::npos, star_n = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star_p = ++pi;
      star_n = ni;
      continue;
    }
    if (pi < p.size()) {
      size_t pl = char_len(p, pi), nl = char_len(n, ni);
      if (p[pi] == '?') {
        // "?" is one byte in the pattern but stands for a whole character, which may be two bytes
        // in the name.
        pi += 1;
        ni += nl;
        continue;
      }
      if (pl == nl &&
          (pl == 1 ? fold(p[pi]) == fold(n[ni]) : p.substr(pi, 2) == n.substr(ni, 2))) {
        pi += pl;
        ni += nl;
        continue;
      }
    }
    if (star_p == std::string_view::npos) return false;
    // Grows by a whole character, so matching never resumes in the middle of a two-byte one.
    star_n += char_len(n, star_n);
    pi = star_p;
    ni = star_n;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // The name is used up; only trailing stars may remain in the pattern. An empty pattern therefore
  // matches only an empty name.
  return pi == p.size();
}

}  // namespace

bool exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(native(path).c_str(), &st) == 0;
}

bool is_file(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(native(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_folder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty file gives 0; -1 means missing, unreadable to stat or not a regular file.
int64_t size_of(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(native(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool copy_file(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  return copy_native(native(from), native(to), false);
}

bool move_file(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  std::string f = native(from), t = native(to);
  if (::renameat2(AT_FDCWD, f.c_str(), AT_FDCWD, t.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Saved at once because later calls may overwrite errno.
  int err = errno;
  if (err == EXDEV) {
    // Another file system: copy without replacing, then drop the original.
    if (!copy_native(f, t, true)) return false;
    // If the original cannot be removed the copy is deleted again, so that a failed move does not
    // leave two files.
    if (::unlink(f.c_str()) != 0) {
      ::unlink(t.c_str());
      return false;
    }
    return true;
  }
  // These codes mean the no-replace rename is unsupported. Others, such as an existing target or
  // missing source, are final.
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return false;
  // The file system cannot rename without replacing: a hard link fails when
  // the target exists, which gives the same guarantee for files.
  struct stat st {};
  if (::lstat(f.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    if (::link(f.c_str(), t.c_str()) != 0) return false;
    if (::unlink(f.c_str()) != 0) {
      ::unlink(t.c_str());
      return false;
    }
    return true;
  }
  struct stat target {};
  // Folders cannot be hard-linked, so the target is looked up instead. Only ENOENT lets the rename
  // proceed; even a dangling link counts as taken.
  if (::lstat(t.c_str(), &target) == 0 || errno != ENOENT) return false;
  return ::rename(f.c_str(), t.c_str()) == 0;
}

bool remove_file(const std::string& path) {
  return !path.empty() && ::unlink(native(path).c_str()) == 0;
}

bool remove_tree(const std::string& path) {
  if (path.empty()) return false;
  // Trailing slashes are dropped because lstat on "link/" would look at the folder behind the
  // link; a lone "/" is kept.
  std::string p = native(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st {};
  // A path that does not exist already meets the goal and counts as success.
  if (::lstat(p.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return ::unlink(p.c_str()) == 0;
  return remove_tree_at(AT_FDCWD, p.c_str());
}

bool is_writable(const std::string& path) {
  return !path.empty() && ::access(native(path).c_str(), W_OK) == 0;
}

bool remove_empty_folder(const std::string& path) {
  return !path.empty() && ::rmdir(native(path).c_str()) == 0;
}

bool make_folder(const std::string& path) {
  if (path.empty()) return false;
  std::string p = native(path);
  if (::mkdir(p.c_str(), 0777) == 0) return true;
  struct stat st {};
  // An existing folder, or a link to one, counts as success; a file of that name does not. Missing
  // parents are not created.
  return errno == EEXIST && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool set_permissions(const std::string& path, unsigned mode) {
  return !path.empty() && ::chmod(native(path).c_str(), static_cast<mode_t>(mode)) == 0;
}

namespace {

std::optional<std::string> read_opened(const std::string& path, size_t max_bytes, bool plain_only) {
  if (path.empty()) return std::nullopt;
  // Without O_NONBLOCK, opening a pipe that has no writer would hang before its type could be
  // checked.
  Fd in(::open(native(path).c_str(), O_RDONLY | O_CLOEXEC | (plain_only ? O_NONBLOCK : 0)));
  if (!in.ok()) return std::nullopt;
  struct stat st {};
  if (::fstat(in.get(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  if (plain_only && !S_ISREG(st.st_mode)) return std::nullopt;
  std::string out;
  if (S_ISREG(st.st_mode))
    out.reserve(std::min(max_bytes, static_cast<size_t>(st.st_size)));
  char buf[1 << 16];
  // Reads until the end rather than trusting the reported size, which is 0 for files under /proc.
  // A longer file is cut at `max_bytes` without an error.
  while (out.size() < max_bytes) {
    ssize_t r = ::read(in.get(), buf, std::min(sizeof buf, max_bytes - out.size()));
    if (r < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (r == 0) break;
    out.append(buf, static_cast<size_t>(r));
  }
  return out;
}

}  // namespace

std::optional<std::string> read_file(const std::string& path, size_t max_bytes) {
  return read_opened(path, max_bytes, false);
}

std::optional<std::string> read_plain_file(const std::string& path, size_t max_bytes) {
  return read_opened(path, max_bytes, true);
}

bool write_file(const std::string& path, const std::string& data) {
  if (path.empty()) return false;
  Fd out(::open(native(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!out.ok()) return false;
  if (!write_all(out.get(), data.data(), data.size())) return false;
  // A failed close also makes the result false, since the data may not have reached the disk.
  return out.close();
}

std::vector<std::string> list_folder(const std::string& folder, const std::string& pattern,
                                     EntryKind kind) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  DIR* dir = ::opendir(native(folder).c_str());
  if (!dir) return names;
  int fd = ::dirfd(dir);
  while (dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (!kind_matches(fd, e, kind)) continue;
    // Converted before matching, because the pattern is GBK text too.
    std::string name = utf8_to_gbk(e->d_name);
    if (wildcard_match(pattern, name)) names.push_back(std::move(name));
  }
  ::closedir(dir);
  sort_names(names);
  return names;
}

// "b.wav", "a.wav" and "A.wav" come out as "A.wav", "a.wav", "b.wav": the first two share a key
// and fall back to byte order.
void sort_names(std::vector<std::string>& names) {
  // Each UTF-16 unit upper-cased on its own, then compared by value: the
  // order in which the Windows file system keeps a folder's names.
  std::vector<std::pair<QString, std::string>> keyed;
  keyed.reserve(names.size());
  for (auto& name : names) {
    QString key = to_qstring(name);
    for (QChar& c : key) c = c.toUpper();
    keyed.emplace_back(std::move(key), std::move(name));
  }
  // Names that differ only in case cannot both exist there; here they are
  // kept in byte order so that a listing is always the same.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  // The strings were moved out above, so every slot must be filled again.
  for (size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].second);
}

bool wildcard_match(const std::string& pattern, const std::string& name) {
  return match_from(pattern, 0, name, 0);
}

// Device and inode together identify a folder, so two paths that reach it through different links
// give equal pairs.
std::optional<std::pair<uint64_t, uint64_t>> folder_identity(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(native(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return std::nullopt;
  return std::pair<uint64_t, uint64_t>(st.st_dev, st.st_ino);
}

std::optional<std::pair<uint64_t, uint64_t>> file_identity(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(native(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
    return std::nullopt;
  return std::pair<uint64_t, uint64_t>(st.st_dev, st.st_ino);
}

}  // namespace lum::fs
