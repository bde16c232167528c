#pragma once
// The work panel's position and bar while a command's rows are in work side
// by side: the position counts the finished rows (the row it names is the
// next to finish), the bar shows the whole run: the rows done plus the parts
// of the rows in work.
#include <map>

#include "core/i_work_panel.h"

namespace lum {

class RunProgress {
 public:
  // `count` rows take part (more when rows are checked while the run goes).
  RunProgress(IWorkPanel& panel, int count) : panel_(panel), count_(count) {}

  // Row `row` goes into work; `key` names it until it is finished (the
  // pool's place of its job, say).
  void started(int row, int key);
  // Its running tool has come `percent` (0..100) of its way.
  void advanced(int key, int percent);
  void finished(int key);
  // Row `row` ended without going into work (its output was there already):
  // it counts as finished.
  void passed(int row);

 private:
  // The key of a passing row: never a place of the pool.
  static constexpr int kPassing = -1;

  int count() const;
  void show_bar();

  IWorkPanel& panel_;
  int count_;
  int done_ = 0;
  std::map<int, int> parts_;  // key -> per cent of the row in work
};

}  // namespace lum
