#pragma once
// Runs a list of jobs on worker threads, a few at a time, while the calling
// thread keeps what must stay on it: each job is made there (drawing, for
// one), and `tick` runs there between jobs' ends, for progress. A job that
// fails, or `stop`, halts the rest: no new one starts, and the running ones
// see `halt` and end early; every thread has ended when the run returns.
#include <atomic>
#include <cstddef>
#include <functional>

namespace lumauth {

// A job: true when it succeeded.
using Job = std::function<bool()>;
// Job `index`, which watches `halt`.
using MakeJob = std::function<Job(size_t index, const std::atomic<bool>& halt)>;

// Runs jobs 0 .. count-1, at most `workers` at once; true when every job
// ran and succeeded.
bool run_side_by_side(size_t count, int workers, const MakeJob& make, const std::function<void()>& tick,
                      const std::atomic<bool>& stop);

}  // namespace lumauth
