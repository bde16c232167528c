#pragma once
// The console encoders leave log and report files (*.txt) beside what they
// write. They are swept from the folders the encoders write to — the eleven
// target folders and the tracks folder 音轨 — and nowhere else, so the track
// lists of disc folders under 光盘 and anything the user keeps below the
// output folder survive. Only text files that appeared during the run go: a
// user's own readme.txt in a target folder was there before and stays.
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lum {

// Every target folder and the tracks folder.
std::vector<std::string> encoder_folders(const std::string& output_root);

class TextFileSweep {
 public:
  // Notes the "*.txt" files in each folder (ending with "/") as they are now.
  explicit TextFileSweep(std::vector<std::string> folders);
  // Deletes the "*.txt" files directly in those folders that were not there
  // when the sweep was set up.
  void sweep() const;

 private:
  std::vector<std::string> folders_;
  std::set<std::string> before_;  // full paths
};

}  // namespace lum
