#pragma once
// The bytes of an authoring project while its placeholders are filled in.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

// One replacement: every occurrence of `find` (or the first `most` of them)
// becomes `put`.
struct Replacement {
  std::string find;
  std::string put;
  std::optional<size_t> most;
};

class ProjectBuffer {
 public:
  void set(std::string bytes) { bytes_ = std::move(bytes); }
  const std::string& bytes() const { return bytes_; }

  // Rebuilds the content: scanning from the start, each occurrence of `find`
  // at or after the scan position is replaced by `put` and the scan goes on
  // right after it, so occurrences never overlap and the bytes of `put` are
  // not looked at again. Stops after `most` replacements when given. An
  // empty `find` or a `most` of 0 changes nothing.
  void replace(std::string_view find, std::string_view put, std::optional<size_t> most = {});

  // The same result as calling replace() for each step in order. Large
  // contents are done in one scan (see below); on small ones the plain steps
  // are quicker.
  void apply(const std::vector<Replacement>& steps);
  // The same result again, with one indexed scan of the content and then
  // only the bytes around each write looked at, when every step keeps the
  // length of what it replaces (as project texts must); other steps are made
  // one by one.
  void apply_in_one_scan(const std::vector<Replacement>& steps);

  // Creates or truncates the file; an empty buffer gives an empty file.
  bool write_to_file(const std::string& path) const;

 private:
  std::string bytes_;
};

}  // namespace lum
