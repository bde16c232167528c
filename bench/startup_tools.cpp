// What the encoder tools and the application discovery add to every start
// once the tools are in place: the goal is well under 20 ms together.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/app_discovery.h"
#include "app/tool_provisioning.h"
#include "core/file_ops.h"
#include "resources/encoder_archive.h"

namespace {

struct ScratchHome {
  ScratchHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumarest-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) root = pattern + "/";
  }
  ~ScratchHome() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
  void install(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    lum::fs::write_file(path, "program");
  }
  std::string root;
};

// `fresh_store`: every iteration opens the registry store anew, as a start does.
void run_startup(benchmark::State& bench, bool fresh_store) {
  ScratchHome tmp;
  lum::PlatformPaths paths;
  paths.home = tmp.root + "home/";
  paths.program_path = tmp.root + "program/Lumarest.exe";
  paths.program_files_x86 = tmp.root + "x86/";
  paths.program_files = tmp.root + "pf/";
  paths.registry_file = tmp.root + "config/lumarest/registry.sqlite";
  lum::Platform platform(paths);
  lum::WorkPaths work;
  lum::InstalledApps apps;
  work.drive_root = paths.home;

  // Tools already present and two applications installed, so that every
  // start writes its layers, two associations and the palette.
  for (const char* tool : {"eac3to.exe", "Tranzcode.exe", "lame.exe", "mac.exe", "neroAacEnc.exe"})
    tmp.install(paths.home + "Encoder/" + tool);
  tmp.install(paths.program_files_x86 +
              "Minnetonka Audio Software/discWelder CHROME/discWelderCHROMEII.exe");
  tmp.install(paths.program_files + "DVDlabPro2/dvdlabpro.exe");
  platform.registry().set_value(lum::RegistryRoot::LocalMachine, lum::RegistryView::Default,
                                "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"
                                "surcodedts.exe",
                                "", lum::RegistryType::Sz, std::string("/apps/surcodedts.exe") + '\0');

  for (auto _ : bench) {
    if (fresh_store) {
      lum::Platform started(paths);
      lum::discover_external_apps(apps, started);
      lum::provision_encoder_tools(work, started, lum::encoder_archive());
    } else {
      lum::discover_external_apps(apps, platform);
      lum::provision_encoder_tools(work, platform, lum::encoder_archive());
    }
  }
  bench.counters["archive_bytes"] = static_cast<double>(lum::encoder_archive().size());
}

void BM_StartupWithToolsPresent(benchmark::State& bench) { run_startup(bench, true); }
void BM_RepeatedWithOpenStore(benchmark::State& bench) { run_startup(bench, false); }
// A first start: the tool archive the program carries unpacked into an
// empty tools folder.
void BM_UnpackToolArchive(benchmark::State& bench) {
  ScratchHome tmp;
  int n = 0;
  for (auto _ : bench) {
    const std::string folder = tmp.root + "tools" + std::to_string(n++) + "/";
    std::filesystem::create_directories(folder);
    if (lum::unpack_archive(lum::encoder_archive(), folder) == 0) bench.SkipWithError("nothing unpacked");
  }
  bench.counters["archive_bytes"] = static_cast<double>(lum::encoder_archive().size());
}

BENCHMARK(BM_StartupWithToolsPresent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackToolArchive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepeatedWithOpenStore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
