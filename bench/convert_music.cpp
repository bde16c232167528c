// Converting 100 short files that already have the wanted form (FLAC to
// FLAC): each is probed by the real eac3to stand-in and copied. The
// program's own work per track (goal: under 20 ms) is the run's time minus
// the time spent inside the tool runner, which is reported separately.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench_support.h"
#include "convert/conversion_target.h"
#include "convert/convert_music.h"

namespace {

namespace sfs = std::filesystem;
using namespace bench_support;

constexpr int kFiles = 100;

void BM_Convert100InFormFiles(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString() + "/";
  if (!link_tools(root)) {
    state.SkipWithError("tool stand-ins not built (target lumarest_tools)");
    return;
  }
  make_music_folder(root, kFiles, "flac", {"-ac", "2", "-ar", "44100", "-c:a", "flac"});

  double own = 0, tool = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sfs::remove_all(root + "out");
    for (const auto& t : lum::conversion_targets()) sfs::create_directories(root + "out/" + t.subfolder);
    sfs::create_directories(root + "prog");
    lum::WorkPaths work;
    lum::InstalledApps apps;
    bool command_running = false;
    work.drive_root = root;
    work.output_root = root + "out/";
    lum::MusicList list;
    for (int i = 0; i < kFiles; ++i) {
      std::array<std::string, lum::kMusicColumnCount> cells{};
      cells[lum::kColPath] = root + "music/t" + std::to_string(i) + ".flac";
      cells[lum::kColFormat] = "flac";
      list.set_checked(list.append_rows({cells}), true);
    }
    QuietPanel panel;
    NoDialogs dialogs;
    NoShell shell;
    TimedRunner runner;
    lum::UnavailableSurCodeEncoder surcode;
    lum::CommandContext ctx{work,    apps,  command_running, list,
                            panel,   dialogs, shell,         runner,
                            root + "prog/"};
    state.ResumeTiming();

    auto t0 = Clock::now();
    lum::convert_music(ctx, static_cast<int>(lum::TargetId::Flac), [] { return false; }, surcode);
    double total = std::chrono::duration<double>(Clock::now() - t0).count();
    own += total - runner.seconds;
    tool += runner.seconds;
    if (!sfs::exists(root + "out/FLAC/t99.flac")) state.SkipWithError("nothing converted");
  }
  double files = static_cast<double>(kFiles) * state.iterations();
  state.counters["own_ms_per_track"] = 1000.0 * own / files;
  state.counters["tool_ms_per_track"] = 1000.0 * tool / files;
}
BENCHMARK(BM_Convert100InFormFiles)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
