#pragma once
// The rows of one batch command in work side by side: each wanted row, in
// list order on the interface thread, becomes a job of the pool; the work
// panel's position, bar and label follow the rows in work, and a row's end
// comes back on the interface thread. 转换格式, 提取音轨 and 音乐检测 each
// give their row jobs to one.
#include <functional>
#include <string>

#include "core/i_tool_runner.h"
#include "core/i_work_panel.h"
#include "core/job_count.h"
#include "core/job_pool.h"
#include "core/row_labels.h"
#include "core/run_progress.h"

namespace lum {

class RowRun {
 public:
  struct Rows {
    std::function<int()> count;       // the list's rows now
    std::function<bool(int)> wanted;  // the row takes part
  };
  enum class Jobs { SideBySide, OneAtATime };

  // As many jobs side by side as the machine and the wanted rows allow, or
  // one at a time. Stops of `runner` (停止) end every running job's tool and
  // the run.
  RowRun(IToolRunner& runner, IWorkPanel& panel, Rows rows, RowLabels::WhenIdle idle,
         Jobs jobs = Jobs::SideBySide);

  // Goes through the rows in order: each wanted row is handed to
  // `start_row` once a place is free; the run ends at 停止 or where the list
  // ends (rows removed while a tool ran are simply not there any more); then
  // every job is awaited.
  void go(const std::function<void(int)>& start_row);

  // Row `row` goes into work: `job` runs on the pool with its own runner and
  // place; `ended` runs on this thread once it has ended, before the row's
  // label goes.
  void start(int row, JobPool::Job job, std::function<void()> ended);
  // A row that ended without a job (its output was there already).
  void passed(int row);

  void say(int row, const std::string& text) { labels_.say(row, text); }
  // From a job: runs `f` on this thread, in the job's order.
  void post(std::function<void()> f) { pool_.post(std::move(f)); }
  // Serves events until one job ends.
  void wait_for_any() { pool_.wait_for_any(); }
  bool stopped() const { return runner_.stop_requested(); }
  int places() const { return pool_.size(); }

 private:
  RowRun(IToolRunner& runner, IWorkPanel& panel, Rows rows, RowLabels::WhenIdle idle, Jobs jobs,
         int wanted);

  IToolRunner& runner_;
  const Rows rows_;
  JobPool pool_;
  RunProgress progress_;
  RowLabels labels_;
};

}  // namespace lum
