#pragma once
// A batch command's tool work on every core: up to N jobs run side by side,
// each on a worker thread with a tool runner of its own that blocks in poll,
// while the interface thread keeps serving events and learns of each job's
// texts and end through its event loop. Nothing spins.
//
// When the command's runner cannot make workers (a test's script) or N is 1,
// the jobs run one at a time on the interface thread with that runner, as a
// command always ran before.
#include <QObject>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/i_tool_runner.h"
#include "core/job_count.h"

class QEventLoop;

namespace lum {

class JobPool {
 public:
  // One job: a row's chain of tools, run in order with `runner`. `slot`
  // (0..size()-1) is the job's place, unique among the jobs running at once:
  // it names what two running jobs must not share, such as a temporary file.
  using Job = std::function<void(IToolRunner& runner, int slot)>;

  // Stops of `runner` (停止) end every running job's tool at once.
  JobPool(IToolRunner& runner, int jobs);
  ~JobPool();
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;

  int size() const;
  int running() const { return running_; }
  bool full() const { return running_ >= size(); }
  // The place the next job started will take, when the pool is not full.
  int free_slot() const;

  // Starts `job`, serving events until a slot is free. `progress` is told on
  // this thread how far the job's running tool has come (0..100), `ended`
  // on this thread when the job has ended; run inline, both come before
  // start returns.
  void start(Job job, std::function<void(int)> progress, std::function<void()> ended);
  // From a job: runs `f` on the interface thread, after what the job posted
  // before and before its end. Inline: at once.
  void post(std::function<void()> f);
  // Serve events until one job ends (returns at once when none runs). When
  // the program quits meanwhile, the jobs are stopped as by 停止 first.
  void wait_for_any();
  void wait_for_all();
  // Ends every running job's tools at once, as 停止 does, without stopping
  // the command: for jobs whose work is no longer wanted.
  void stop_running_jobs();

 private:
  struct Slot {
    std::unique_ptr<IToolRunner> runner;
    std::thread thread;
    bool busy = false;
  };
  void stop_workers();
  void end_job(int slot, const std::function<void()>& ended);

  IToolRunner& runner_;
  std::vector<Slot> slots_;  // empty: the jobs run inline
  int running_ = 0;
  long long ended_ = 0;  // jobs ended so far
  QEventLoop* waiting_ = nullptr;
  // Lives on the interface thread; what the workers post is queued to it.
  QObject receiver_;
};

}  // namespace lum
