/*
 * Walks the list in order and keeps the pool filled with row jobs, while progress and label follow
 * each row's start and end. go calls start_row, which is expected to come back through start or
 * passed for that row. A job's pool slot serves as its progress key until the job has ended.
 */
#include "core/row_run.h"

namespace lum {

namespace {

int wanted_count(const RowRun::Rows& rows) {
  int count = 0;
  for (int row = 0; row < rows.count(); ++row) count += rows.wanted(row) ? 1 : 0;
  return count;
}

}  // namespace

RowRun::RowRun(IToolRunner& runner, IWorkPanel& panel, Rows rows, RowLabels::WhenIdle idle,
               Jobs jobs)
    : RowRun(runner, panel, rows, idle, jobs, wanted_count(rows)) {}

// The wanted rows are counted once: a detection reads a cell of each row.
RowRun::RowRun(IToolRunner& runner, IWorkPanel& panel, Rows rows, RowLabels::WhenIdle idle,
               Jobs jobs, int wanted)
    : runner_(runner),
      rows_(std::move(rows)),
      pool_(runner, jobs == Jobs::OneAtATime ? 1 : job_count(wanted)),
      progress_(panel, wanted),
      labels_(panel, idle) {}

void RowRun::go(const std::function<void(int)>& start_row) {
  // The count is taken once, so rows added during the run are not visited.
  const int first_count = rows_.count();
  for (int row = 0; row < first_count; ++row) {
    if (stopped() || row >= rows_.count()) break;
    if (!rows_.wanted(row)) {
      // A row left out while none is in work ends the label's last text.
      if (pool_.running() == 0) labels_.row_ended(row);
      continue;
    }
    while (pool_.full()) pool_.wait_for_any();
    // Events are served while waiting for a place, so the run may have been stopped or the list
    // shortened since the first test.
    if (stopped() || row >= rows_.count()) break;
    start_row(row);
  }
  // Also reached after a stop: jobs already started still have to end.
  pool_.wait_for_all();
}

void RowRun::start(int row, JobPool::Job job, std::function<void()> ended) {
  const int slot = pool_.free_slot();
  progress_.started(row, slot);
  pool_.start(
      std::move(job), [this, slot](int percent) { progress_.advanced(slot, percent); },
      [this, row, slot, ended = std::move(ended)] {
        progress_.finished(slot);
        ended();
        labels_.row_ended(row);
      });
}

void RowRun::passed(int row) {
  progress_.passed(row);
  labels_.row_ended(row);
}

}  // namespace lum
