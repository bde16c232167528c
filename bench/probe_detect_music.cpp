// Detection of 200 short files with the real eac3to stand-in: the program's
// own work per file (goal: under 10 ms) is the run's time minus the time
// spent inside the tool runner, which is reported separately.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench_support.h"
#include "probe/detect_music.h"

namespace {

namespace sfs = std::filesystem;
using namespace bench_support;

constexpr int kFiles = 200;

void BM_Detect200ShortFiles(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString() + "/";
  if (!link_tools(root)) {
    state.SkipWithError("tool stand-ins not built (target lumarest_tools)");
    return;
  }
  make_music_folder(root, kFiles, "wav", {"-ac", "2", "-ar", "44100", "-c:a", "pcm_s16le"});

  double own = 0, tool = 0;
  for (auto _ : state) {
    lum::WorkPaths work;
    lum::InstalledApps apps;
    bool command_running = false;
    work.drive_root = root;
    // Each iteration starts from a new list whose rows have only a path, so nothing is detected
    // beforehand. Filling it comes before t0 and stays out of `total`.
    lum::MusicList list;
    for (int i = 0; i < kFiles; ++i) {
      std::array<std::string, lum::kMusicColumnCount> cells{};
      cells[lum::kColPath] = root + "music/t" + std::to_string(i) + ".wav";
      list.set_checked(list.append_rows({cells}), true);
    }
    QuietPanel panel;
    NoDialogs dialogs;
    NoShell shell;
    TimedRunner runner;
    lum::CommandContext ctx{work, apps, command_running, list, panel, dialogs, shell, runner, root};
    auto t0 = Clock::now();
    lum::detect_music(ctx);
    double total = std::chrono::duration<double>(Clock::now() - t0).count();
    // The runner is new in each iteration, so its seconds belong to this pass alone.
    own += total - runner.seconds;
    tool += runner.seconds;
    // The last row stands for the rest: an empty channels cell there means detection did not get
    // through the list.
    if (list.cell(kFiles - 1, lum::kColChannels).empty()) state.SkipWithError("nothing detected");
  }
  double files = static_cast<double>(kFiles) * state.iterations();
  // With 200 files in one iteration, 0.5 s of own time gives 1000 * 0.5 / 200 = 2.5 ms per file.
  state.counters["own_ms_per_file"] = 1000.0 * own / files;
  state.counters["tool_ms_per_file"] = 1000.0 * tool / files;
}
// Real time, since the tools run as processes of their own and their work would be missing from
// this process's CPU time.
BENCHMARK(BM_Detect200ShortFiles)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
