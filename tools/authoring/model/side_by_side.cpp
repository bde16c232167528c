/*
 * The calling thread makes the jobs and starts a thread for each, while one mutex guards the count
 * of running jobs and the failure flag. The end of a job can cut the caller's wait short, after
 * which it ticks and fills the free places. Threads are joined only once the loop is over.
 */
#include "side_by_side.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lumauth {

namespace {

// How often `tick` runs while no job ends.
constexpr std::chrono::milliseconds kTickEvery{100};

}  // namespace

bool run_side_by_side(size_t count, int workers, const MakeJob& make, const std::function<void()>& tick,
                      const std::atomic<bool>& stop) {
  std::mutex m;
  std::condition_variable ended;
  std::atomic<bool> halt{false};
  size_t running = 0, next = 0;
  bool failed = false;
  std::vector<std::thread> threads;
  std::unique_lock lock(m);
  for (;;) {
    if (stop) halt = true;
    while (next < count && running < static_cast<size_t>(std::max(1, workers)) && !halt) {
      // The lock is released while a job is made, so that running jobs can record their end
      // meanwhile.
      lock.unlock();
      Job job = make(next, halt);
      lock.lock();
      ++running, ++next;
      threads.emplace_back([&, job = std::move(job)] {
        const bool ok = job();
        const std::lock_guard done(m);
        if (!ok) failed = true, halt = true;
        --running;
        ended.notify_all();
      });
    }
    if (running == 0 && (next == count || halt)) break;
    ended.wait_for(lock, kTickEvery);
    lock.unlock();
    if (tick) tick();
    lock.lock();
  }
  lock.unlock();
  for (std::thread& t : threads) t.join();
  return !failed && next == count && !stop;
}

}  // namespace lumauth
