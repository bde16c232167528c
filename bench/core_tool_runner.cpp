// The tool runner's own cost: CPU time of the program while it waits for a
// tool (goal: under 2% of the wait) and capture throughput (goal: at least
// 200 MB/s for 50 MB of output).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <fstream>

#include "core/tool_runner.h"

namespace {

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_WaitForTwoSecondTool(benchmark::State& state) {
  lum::ToolRunner runner;
  double cpu = 0;
  for (auto _ : state) {
    double before = cpu_seconds();
    runner.run({"/bin/sleep", {}, " 2"}, true);
    cpu += cpu_seconds() - before;
  }
  state.counters["cpu_share_percent"] = 100.0 * cpu / (2.0 * state.iterations());
}
BENCHMARK(BM_WaitForTwoSecondTool)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same wait for a tool that reports its progress five times a second,
// with the work panel's listener attached.
void BM_WaitForReportingTool(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string tool = dir.path().toStdString() + "/reporting.sh";
  std::ofstream(tool) << "#!/bin/sh\nfor p in 0 10 20 30 40 50 60 70 80 90; do echo \"progress $p\" >&2; "
                         "sleep 0.2; done\necho 'progress 100' >&2\n";
  ::chmod(tool.c_str(), 0755);
  lum::ToolRunner runner;
  int reports = 0;
  runner.set_progress_listener([&](int) { ++reports; });
  double cpu = 0;
  for (auto _ : state) {
    double before = cpu_seconds();
    runner.run({tool, {}, ""}, false);
    cpu += cpu_seconds() - before;
  }
  state.counters["cpu_share_percent"] = 100.0 * cpu / (2.0 * state.iterations());
  state.counters["reports"] = reports / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WaitForReportingTool)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Capture50MB(benchmark::State& state) {
  QTemporaryDir dir;
  std::string path = dir.path().toStdString() + "/out.txt";
  {
    std::ofstream f(path, std::ios::binary);
    std::string line(99, 'x');
    line += '\n';
    for (int i = 0; i < 500000; ++i) f << line;
  }
  lum::ToolRunner runner;
  size_t bytes = 0;
  for (auto _ : state) bytes += runner.run({"/bin/cat", {path}, ""}, true).size();
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Capture50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
