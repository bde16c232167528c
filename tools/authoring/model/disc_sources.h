#pragma once
// The files an image is made of: what the project names, as found (the
// tracks' audio and pictures, the cover). An image is made only of the
// disc folder's own files, never written over one of them or the project,
// and only when none changed while it was made: a file rewritten or cut
// while it is read gives a disc that holds neither its old nor its new form.
#include <sys/stat.h>

#include <QImage>
#include <string>
#include <vector>

#include "authoring_disc.h"

namespace lumauth {

// The files found (GBK paths), each once: the tracks' audio and pictures, the cover.
std::vector<std::string> disc_source_files(const AuthoringDisc& disc);

// What keeps `file` (GBK) of the disc from going into its image (UTF-8):
// outside the disc folder or reached through a link, not plain, empty or
// unreadable; for a picture the disc shows (`picture` given: read into
// it), not reading whole. Empty when nothing does.
std::string source_problem(const AuthoringDisc& disc, const std::string& file, QImage* picture = nullptr);
// The same for every source, one line each, naming the file.
std::vector<std::string> source_file_problems(const AuthoringDisc& disc);

// Why no image may be written at `image` (GBK): it is the project, a file
// the project names or one of `also` (GBK, e.g. the menu background),
// under any name or link that leads to the same file. UTF-8; empty when
// it may.
std::string image_path_problem(const AuthoringDisc& disc, const std::string& image,
                               const std::vector<std::string>& also = {});

// The sources as they were when taken: identity, size and modification time.
class SourceSnapshot {
 public:
  explicit SourceSnapshot(std::vector<std::string> files);
  // The files (GBK) that differ now: rewritten, cut, replaced or gone.
  std::vector<std::string> changed() const;

 private:
  struct Stamp {
    bool found = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Stamp& o) const {
      return found == o.found && device == o.device && inode == o.inode && size == o.size &&
             modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
  };
  static Stamp stamp_of(const std::string& path);

  std::vector<std::string> files_;
  std::vector<Stamp> stamps_;
};

}  // namespace lumauth
