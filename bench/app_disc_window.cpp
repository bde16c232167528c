// The disc window's template library: splitting both embedded containers
// when the window opens (goal: under 50 ms) and inflating the largest entry
// (goal: under 10 ms); and opening the whole window for comparison.
#include <benchmark/benchmark.h>

#include "app/disc_window.h"
#include "bench/bench_support.h"
#include "core/i_dialogs.h"
#include "core/i_shell.h"
#include "core/i_tool_runner.h"
#include "core/i_work_panel.h"
#include "project/template_library.h"
#include "resources/template_containers.h"

namespace {

void BM_LoadTemplateLibrary(benchmark::State& state) {
  for (auto _ : state) {
    lum::TemplateLibrary library =
        lum::load_template_library(lum::dal_template_container(), lum::wld_template_container());
    benchmark::DoNotOptimize(library);
  }
  state.counters["container_bytes"] = double(lum::dal_template_container().size() +
                                             lum::wld_template_container().size());
}
BENCHMARK(BM_LoadTemplateLibrary)->Unit(benchmark::kMillisecond);

void BM_InflateLargestEntry(benchmark::State& state) {
  const lum::TemplateLibrary library =
      lum::load_template_library(lum::dal_template_container(), lum::wld_template_container());
  // The largest entry of either list.
  std::string_view largest;
  for (auto family : {lum::ProjectFamily::DvdLab, lum::ProjectFamily::DiscWelder})
    for (const std::string& e : library.entries(family))
      if (e.size() > largest.size()) largest = e;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string project = lum::inflate_template_entry(largest);
    bytes = project.size();
    benchmark::DoNotOptimize(project);
  }
  state.counters["project_bytes"] = double(bytes);
}
BENCHMARK(BM_InflateLargestEntry)->Unit(benchmark::kMillisecond);

// Opening the window runs no tool; a runner that answers nothing keeps it so.
struct NoRunner : lum::IToolRunner {
  lum::ToolResult execute(const lum::ToolCommand&, bool) override { return {}; }
};

void BM_OpenDiscWindow(benchmark::State& state) {
  lum::WorkPaths work;
  lum::InstalledApps apps;
  bool command_running = false;
  lum::DesignerMemory memory;
  std::vector<std::string> tracks;
  for (int i = 0; i < 99; ++i) tracks.push_back("/music/" + std::to_string(i) + " a.wav");
  lum::MusicList list;
  bench_support::QuietPanel panel;
  bench_support::NoDialogs dialogs;
  bench_support::NoShell shell;
  NoRunner runner;
  for (auto _ : state) {
    lum::CommandContext ctx{work,    apps,  command_running, list,    panel,
                            dialogs, shell, runner,          "/prog/"};
    lum::DiscWindow window(ctx, tracks, memory);
    benchmark::DoNotOptimize(window.templates());
  }
}
BENCHMARK(BM_OpenDiscWindow)->Unit(benchmark::kMillisecond);

}  // namespace
