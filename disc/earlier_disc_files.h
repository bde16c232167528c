#pragma once
// A disc made again into the folder of an earlier one replaces that disc's
// tracks only once the new disc is complete. Until then each earlier file the
// new disc would overwrite is set aside in a hidden folder of the disc
// folder; a stopped or failed run puts them back, a finished one lets them go.
#include <map>
#include <string>

#include "disc/i_file_copier.h"

namespace lum {

class EarlierDiscFiles : public IFileCopier {
 public:
  // Copies go through `copier` into `disc_folder` (ends with "/").
  EarlierDiscFiles(const std::string& disc_folder, IFileCopier& copier);
  // Neither kept nor let go: the earlier files go back (a run that ended
  // some other way made no disc).
  ~EarlierDiscFiles() override;
  EarlierDiscFiles(const EarlierDiscFiles&) = delete;
  EarlierDiscFiles& operator=(const EarlierDiscFiles&) = delete;

  // Sets an earlier file at `to` aside, then copies. A source that is that
  // very file is copied from where it was set aside.
  bool copy(const std::string& from, const std::string& to) override;

  // The run made no disc: what it wrote over is back (call after removing
  // the run's own copies). False when a file could not be put back; it is
  // then still in the hidden folder.
  bool put_back();
  // The new disc is complete: the earlier files go.
  void let_go();
  // Where earlier files are set aside while the run lasts.
  const std::string& aside_folder() const { return aside_; }

 private:
  std::string aside_path(const std::string& path) const;

  const std::string disc_folder_;
  IFileCopier& copier_;
  const std::string aside_;
  std::map<std::string, std::string> set_aside_;  // disc path -> where it is now
};

}  // namespace lum
