// Jobs run side by side on worker threads: all of them, never more than
// asked at once, made and ticked on the calling thread; a failure or a stop
// halts the rest.
#include "model/side_by_side.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace lumauth {
namespace {

using std::chrono::milliseconds;

// Waits for `halt` up to five seconds; whether it came.
bool halted_within_time(const std::atomic<bool>& halt) {
  for (int waited = 0; waited < 5000 && !halt; waited += 2) std::this_thread::sleep_for(milliseconds(2));
  return halt;
}

TEST(SideBySide, RunsEveryJobAtMostWorkersAtOnceMadeAndTickedOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::atomic<int>> runs(7);
  std::atomic<int> active{0}, most_active{0};
  bool made_elsewhere = false, ticked_elsewhere = false;
  const std::atomic<bool> never{false};
  const bool ok = run_side_by_side(
      runs.size(), 3,
      [&](size_t i, const std::atomic<bool>&) -> Job {
        made_elsewhere |= std::this_thread::get_id() != caller;
        return [&, i] {
          const int now = ++active;
          for (int seen = most_active; now > seen && !most_active.compare_exchange_weak(seen, now);) {
          }
          std::this_thread::sleep_for(milliseconds(20));
          ++runs[i];
          --active;
          return true;
        };
      },
      [&] { ticked_elsewhere |= std::this_thread::get_id() != caller; }, never);
  EXPECT_TRUE(ok);
  for (const auto& r : runs) EXPECT_EQ(r, 1);
  EXPECT_LE(most_active, 3);
  EXPECT_FALSE(made_elsewhere);
  EXPECT_FALSE(ticked_elsewhere);
}

TEST(SideBySide, AFailureOrAStopHaltsTheRunningJobsAndStartsNoMore) {
  for (const bool by_stop : {false, true}) {
    SCOPED_TRACE(by_stop ? "stop" : "failure");
    std::atomic<bool> stop{false};
    std::mutex m;
    size_t made = 0;
    std::atomic<int> saw_halt{0};
    const bool ok = run_side_by_side(
        10, 2,
        [&](size_t i, const std::atomic<bool>& halt) -> Job {
          const std::lock_guard lock(m);
          ++made;
          // Job 0 fails at once, or the stop comes while it runs.
          if (i == 0) return [&] {
            if (by_stop) stop = true;
            return by_stop;
          };
          return [&] {
            if (halted_within_time(halt)) ++saw_halt;
            return false;
          };
        },
        {}, stop);
    EXPECT_FALSE(ok);
    EXPECT_LE(made, 3u);  // job 0, the one beside it, perhaps one more before a stop is seen
    EXPECT_EQ(saw_halt, static_cast<int>(made) - 1);
  }
}

TEST(SideBySide, AStopBeforehandRunsNothing) {
  const std::atomic<bool> stop{true};
  int made = 0;
  EXPECT_FALSE(run_side_by_side(
      4, 2, [&](size_t, const std::atomic<bool>&) -> Job { return ++made, [] { return true; }; }, {}, stop));
  EXPECT_EQ(made, 0);
}

}  // namespace
}  // namespace lumauth
