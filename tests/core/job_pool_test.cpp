/*
 * Runs real shell scripts through a pool of jobs to check how many run together, how they stop and
 * what the waiting thread does meanwhile. Jobs are queued with a work function, a progress
 * callback and an end callback, and wait_for_all then blocks the caller while serving its events.
 * The scripts leave marker files in a temporary folder, which the scripts or timers count to learn
 * what has started. Results are captured by reference, so each test waits before it reads them or
 * lets them go out of scope. The last test uses a scripted runner, where jobs run inside start
 * itself.
 */
#include "core/job_pool.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "core/tool_runner.h"
#include "support/process_state.h"
#include "support/tool_runner_doubles.h"

namespace lum {
namespace {

// The calling thread's processor time, in milliseconds.
double thread_cpu_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

class JobPoolTest : public ::testing::Test {
 protected:
  // A tool that marks its start in the folder `started`, waits (up to ten
  // seconds) until `n` tools have started, and exits with `code`: it exits
  // 0 only when the `n` ran at the same time.
  std::string barrier_tool(int n) {
    // Each command must pass a different $1: two tools touching the same name would leave one
    // marker, and the count would stay short. The wait is 200 rounds of 0.05 s; running out of it
    // gives exit code 9.
    const std::string started = tmp("started");
    ::mkdir(started.c_str(), 0755);
    return script("barrier.sh", "touch \"" + started + "/$1\"; i=0\n"
                  "while [ $(ls \"" + started + "\" | wc -l) -lt " + std::to_string(n) +
                  " ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
                  "[ $(ls \"" + started + "\" | wc -l) -ge " + std::to_string(n) + " ] || exit 9\n"
                  "exit ${2:-0}");
  }
  std::string script(const std::string& name, const std::string& body) {
    const std::string path = tmp(name);
    // The unnamed stream closes at the end of this statement. A script still open for writing
    // could not be executed.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  std::string tmp(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }

  // Runs one job per command in a pool of `jobs` and gives how each ended.
  std::vector<ToolEnd> run_all(const std::vector<ToolCommand>& commands, int jobs) {
    JobPool pool(runner_, jobs);
    // Sized before the jobs start, so each writes only its own element and the vector does not
    // move under them.
    std::vector<ToolEnd> ends(commands.size());
    for (size_t i = 0; i < commands.size(); ++i)
      pool.start([&ends, &commands, i](IToolRunner& r, int) { ends[i] = r.execute(commands[i], false).end; },
                 {}, {});
    // The jobs hold references to ends and commands, so all must be finished before returning.
    pool.wait_for_all();
    return ends;
  }

  QTemporaryDir dir_;
  ToolRunner runner_;
};

TEST_F(JobPoolTest, RunsItsJobsSideBySideAndAFailingOneFailsOnlyItself) {
  const std::string tool = barrier_tool(4);
  // With a pool of 4 the four tools can meet at the barrier; in a smaller pool they would time out
  // with 9. The second argument makes only "b" exit with 3.
  const std::vector<ToolEnd> ends = run_all(
      {{tool, {"a"}, ""}, {tool, {"b", "3"}, ""}, {tool, {"c"}, ""}, {tool, {"d"}, ""}}, 4);
  EXPECT_EQ(ends, (std::vector<ToolEnd>{ToolEnd::exited(0), ToolEnd::exited(3),
                                        ToolEnd::exited(0), ToolEnd::exited(0)}));
}

TEST_F(JobPoolTest, NeverRunsMoreJobsThanItsSize) {
  // Each tool tells how many tools are at work half-way through its own run.
  const std::string working = tmp("working");
  ::mkdir(working.c_str(), 0755);
  const std::string tool = script("count.sh", "touch \"" + working + "/$1\"; sleep 0.3\n"
                                  "ls \"" + working + "\" | wc -l; sleep 0.1; rm \"" + working + "/$1\"");
  JobPool pool(runner_, 2);
  std::vector<std::string> seen(5);
  for (size_t i = 0; i < seen.size(); ++i)
    pool.start([&, i](IToolRunner& r, int) { seen[i] = r.run({tool, {std::to_string(i)}, ""}, true); },
               {}, {});
  pool.wait_for_all();
  // Each tool counts itself too, so the outputs are "1" or "2" in a correct run. A maximum of
  // exactly "2" shows both that the cap held and that two jobs did overlap. Comparing as text
  // works for single digits.
  EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), "2\n");
}

TEST_F(JobPoolTest, StopEndsEveryRunningToolAndWhatItStartedAtOnce) {
  const std::string started = tmp("started");
  ::mkdir(started.c_str(), 0755);
  // The script writes its child's process id before its marker, so four markers mean that all four
  // ids are on file.
  const std::string pids = tmp("pids");
  // Each tool starts a long child and waits for it.
  const std::string tool = script("long.sh", "sleep 600 & echo $! >> \"" + pids + "\"; touch \"" +
                                                 started + "/$1\"; wait");
  JobPool pool(runner_, 4);
  std::vector<ToolEnd> ends(4);
  std::vector<int> order;
  for (int i = 0; i < 4; ++i)
    pool.start([&, i](IToolRunner& r, int) { ends[i] = r.execute({tool, {std::to_string(i)}, ""}, false).end; },
               {}, [&order, i] { order.push_back(i); });
  QTimer poll_started;
  QObject::connect(&poll_started, &QTimer::timeout, [&] {
    // This runs from the events served inside wait_for_all; without them the stop would not be
    // requested and the tools would sleep on for ten minutes.
    if (QDir(QString::fromStdString(started)).entryList(QDir::Files).size() == 4) runner_.request_stop();
  });
  poll_started.start(20);
  pool.wait_for_all();
  for (const ToolEnd& end : ends) EXPECT_EQ(end.kind, ToolEnd::Kind::Stopped) << end.describe();
  // The end callback is due for stopped jobs as well, once for each of the four.
  EXPECT_EQ(order.size(), 4u);
  std::ifstream in(pids);
  int children = 0;
  for (pid_t pid; in >> pid; ++children) {
    // A killed child may take a moment to disappear, so it is polled every 10 ms for up to two
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!testing::process_ended(pid) && std::chrono::steady_clock::now() < deadline) ::usleep(10000);
    EXPECT_TRUE(testing::process_ended(pid)) << "the tool's child " << pid << " lives on";
  }
  // Guards the loop above, which would pass without checking anything if the file were empty.
  EXPECT_EQ(children, 4);
}

TEST_F(JobPoolTest, WaitsServingEventsWithoutSpinning) {
  const std::string tool = script("nap.sh", "sleep 1");
  JobPool pool(runner_, 2);
  // The tools nap for one second and the timer fires every 100 ms, so about ten ticks are
  // possible; asking for 5 leaves room on a loaded machine.
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(100);
  const double before = thread_cpu_ms();
  for (int i = 0; i < 2; ++i)
    pool.start([&](IToolRunner& r, int) { r.execute({tool, {}, ""}, false); }, {}, {});
  pool.wait_for_all();
  const double used = thread_cpu_ms() - before;
  EXPECT_GE(ticks, 5) << "the interface thread served its timers while the tools ran";
  // A spinning wait would burn the whole second.
  EXPECT_LT(used, 200.0) << "interface thread used " << used << " ms of processor time";
}

TEST_F(JobPoolTest, WhenTheProgramQuitsMidWaitTheJobsAreStoppedAndAwaitedWithoutSpinning) {
  const std::string started = tmp("started");
  ::mkdir(started.c_str(), 0755);
  // With exec the shell becomes the sleep itself, so there is no separate child here. The marker
  // is touched first, as nothing after exec would run.
  const std::string tool = script("long.sh", "touch \"" + started + "/$1\"; exec sleep 600");
  std::vector<ToolEnd> ends(2);
  double used = 0;
  bool waited = false;
  QTimer quit_once_started;
  QObject::connect(&quit_once_started, &QTimer::timeout, [&] {
    if (QDir(QString::fromStdString(started)).entryList(QDir::Files).size() < 2) return;
    quit_once_started.stop();
    // This is called while wait_for_all is still on the stack. Qt ends nested event loops at once
    // after a quit, so a wait that merely kept re-entering one would spin.
    QCoreApplication::quit();  // as closing the last window does
  });
  // The command runs inside the program's event loop, as a button's does.
  QTimer::singleShot(0, [&] {
    JobPool pool(runner_, 2);
    for (int i = 0; i < 2; ++i)
      pool.start([&, i](IToolRunner& r, int) { ends[i] = r.execute({tool, {std::to_string(i)}, ""}, false).end; },
                 {}, {});
    quit_once_started.start(20);
    const double before = thread_cpu_ms();
    pool.wait_for_all();
    used = thread_cpu_ms() - before;
    // Reached only if the wait returned, which the assertion after exec relies on.
    waited = true;
  });
  QCoreApplication::exec();
  ASSERT_TRUE(waited);
  for (const ToolEnd& end : ends) EXPECT_EQ(end.kind, ToolEnd::Kind::Stopped) << end.describe();
  EXPECT_LT(used, 1000.0) << "the wait spun for " << used << " ms of processor time";
}

TEST_F(JobPoolTest, AJobsPostsAndProgressReachTheInterfaceThreadInOrderBeforeItsEnd) {
  const std::string tool = script("progress.sh", "echo 'progress 30' >&2; sleep 0.05; echo 'progress 70' >&2");
  JobPool pool(runner_, 2);
  const auto gui = std::this_thread::get_id();
  std::vector<std::string> seen;
  auto note = [&](const std::string& what) {
    // A callback on the wrong thread adds a suffix to its entry, which makes the comparison at the
    // end fail. The vector has no lock, since all entries should come from this one thread.
    seen.push_back(what + (std::this_thread::get_id() == gui ? "" : " off the interface thread"));
  };
  for (const std::string n : {"a", "b"}) {
    pool.start(
        [&, n](IToolRunner& r, int) {
          // The job runs on a worker, so it hands its note to the interface thread by a post and
          // does not call it directly.
          pool.post([&, n] { note(n + " before"); });
          r.run({tool, {}, ""}, false);
          pool.post([&, n] { note(n + " after"); });
        },
        [&, n](int percent) { note(n + " " + std::to_string(percent)); }, [&, n] { note(n + " end"); });
  }
  pool.wait_for_all();
  for (const std::string n : {"a", "b"}) {
    // The two jobs may interleave freely; only the order within one job is fixed, so its entries
    // are picked out by their prefix.
    std::vector<std::string> own;
    for (const auto& s : seen)
      if (s.rfind(n + " ", 0) == 0) own.push_back(s);
    // The tool's "progress 30" and "progress 70" lines on standard error arrive as percentages
    // between the two posts, and the end comes last.
    EXPECT_EQ(own, (std::vector<std::string>{n + " before", n + " 30", n + " 70", n + " after", n + " end"}));
  }
}

TEST_F(JobPoolTest, ARunnerWithoutWorkersRunsTheJobsOneByOneHere) {
  doubles::ScriptRunner script;
  JobPool pool(script, 4);
  // Four jobs were asked for, but this runner cannot supply workers, so the size falls to 1.
  EXPECT_EQ(pool.size(), 1);
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i)
    pool.start([&, i](IToolRunner& r, int slot) {
      r.run({"tool", {std::to_string(i)}, ""}, false);
      seen.push_back("job" + std::to_string(i) + "@" + std::to_string(slot));
    }, {}, [&, i] { seen.push_back("end" + std::to_string(i)); });
  // No wait_for_all is needed: each start has run its job, in slot 0, and its end callback before
  // it returns.
  EXPECT_EQ(seen, (std::vector<std::string>{"job0@0", "end0", "job1@0", "end1", "job2@0", "end2"}));
}

}  // namespace
}  // namespace lum
