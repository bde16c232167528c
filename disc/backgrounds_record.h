#pragma once
// The pictures this program copied into DVD-lab PRO's "Backgrounds" folder,
// which also holds the application's own background library. The record
// (a file of ours, one full path per line) lets a later disc remove exactly
// what earlier discs left there and never touch anything else.
#include <set>
#include <string>

namespace lum {

class BackgroundsRecord {
 public:
  explicit BackgroundsRecord(std::string record_file);

  // Removes the recorded pictures that lie directly in `folder`, with the
  // ".tmb" and ".bkg" files of the same name that the application made of
  // them, and forgets them.
  void remove_earlier_pictures(const std::string& folder);

  // Copies `picture` to `folder` + `name` and records it. A file of that
  // name that this program did not put there is left as it is (false).
  bool copy_in(const std::string& picture, const std::string& folder, const std::string& name);

  bool contains(const std::string& path) const { return paths_.count(path) > 0; }

 private:
  void save() const;

  std::string record_file_;
  std::set<std::string> paths_;
};

}  // namespace lum
