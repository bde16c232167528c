// DTS for CD through SurCode: the CD Pro DTS stand-in against the ffmpeg
// program's DTS encoder on the same 60-second 5.1 source (goal: the
// stand-in's encoding at most 1.1 times ffmpeg's, its window's start-up
// reported apart), and the program's own CPU time while it drives and waits
// for the whole encoding (goal: under 2 % of the time). Needs an X server
// on $DISPLAY.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <thread>

#include "bench_support.h"
#include "convert/surcode_encoding.h"
#include "convert/surcode_options.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/output_tree.h"
#include "platform/registry_store.h"
#include "platform/x11_desktop_apps.h"
#include "support/build_tree.h"

namespace {

using namespace bench_support;
namespace sfs = std::filesystem;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// User plus system time of this process with all its threads. RUSAGE_SELF leaves out child
// processes, so the encoder's own work is not counted.
double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Prepending reverses the order, so the command line begins with -v error -y. False also when
// ffmpeg cannot be started or crashes, as execute() then returns a negative number.
bool ffmpeg(QStringList args) {
  args.prepend("-y");
  args.prepend("error");
  args.prepend("-v");
  return QProcess::execute("ffmpeg", args) == 0;
}

// A 60-second 5.1 source at 44.1 kHz, a folder for the program's work, and
// a registry store the stand-ins find through $XDG_CONFIG_HOME.
struct Scene {
  // Declared first because `root` and `source` are initialised from it in this order; its
  // destructor removes the folder with everything made in it.
  QTemporaryDir dir;
  std::string root = dir.path().toStdString() + "/";
  std::string source = root + "source.wav";
  bool ok = false;
  Scene() {
    // Set before any program is started, so that each one inherits it. The registry file named in
    // paths() lies below this same folder.
    setenv("XDG_CONFIG_HOME", (root + "config").c_str(), 1);
    // ffmpeg is run only when the tools could be linked; `ok` needs both to succeed.
    ok = link_tools(root) &&
         ffmpeg({"-f", "lavfi", "-i",
                 "aevalsrc=0.4*sin(2*PI*300*t)|0.4*sin(2*PI*500*t)|0.4*sin(2*PI*700*t)|"
                 "0.4*sin(2*PI*80*t)|0.4*sin(2*PI*900*t)|0.4*sin(2*PI*1100*t):c=5.1(side):s=44100:d=60",
                 "-c:a", "pcm_s16le", QString::fromStdString(source)});
  }
  lum::PlatformPaths paths() const {
    lum::PlatformPaths p;
    p.home = root;
    p.registry_file = root + "config/lumarest/registry.sqlite";
    return p;
  }
};

void BM_DtsCdStandInAgainstFfmpeg(benchmark::State& state) {
  Scene scene;
  if (!scene.ok || !std::getenv("DISPLAY")) {
    state.SkipWithError("needs the tool stand-ins, ffmpeg and an X server on $DISPLAY");
    return;
  }
  // The speaker files and options as the program leaves them for the stand-in.
  const char* speakers[] = {"FL", "FR", "SL", "SR", "FC", "LFE"};
  lum::RegistryStore store(scene.paths().registry_file);
  // Splits the source into one mono file per speaker and stores each path under a number one above
  // its index: FL goes to WAVEFILE1, LFE to WAVEFILE6. WAVEFILE7 then names the output. The
  // appended '\0' is the terminator that belongs to the stored data of an Sz value.
  for (int k = 0; k < 6; ++k) {
    const std::string file = scene.root + "t." + speakers[k] + ".wav";
    ffmpeg({"-i", QString::fromStdString(scene.source), "-af", QString("pan=mono|c0=%1").arg(speakers[k]),
            "-c:a", "pcm_s16le", QString::fromStdString(file)});
    store.set_value(lum::RegistryRoot::CurrentUser, lum::RegistryView::Default, lum::kDtsOptionsKey,
                    "WAVEFILE" + std::to_string(k + 1), lum::RegistryType::Sz, file + '\0');
  }
  const std::string output = scene.root + "standin.wav";
  store.set_value(lum::RegistryRoot::CurrentUser, lum::RegistryView::Default, lum::kDtsOptionsKey,
                  "WAVEFILE7", lum::RegistryType::Sz, output + '\0');

  lum::X11DesktopApps desktop;
  double ffmpeg_s = 0, standin_s = 0, startup_s = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    // ffmpeg marks its dca encoder as experimental and refuses to use it without -strict -2.
    ffmpeg({"-i", QString::fromStdString(scene.source), "-c:a", "dca", "-strict", "-2", "-b:a",
            "1234800", "-f", "dts", QString::fromStdString(scene.root + "ffmpeg.dts")});
    ffmpeg_s += seconds_since(t0);

    sfs::remove(output);
    t0 = Clock::now();
    desktop.start_program(lum::testing::surcode_dir() + "/surcodedts.exe", scene.root);
    lum::IDesktopApps::Window main = 0;
    // Both waiting loops share one limit of 10 seconds counted from the program's start. If no
    // window turns up, `main` stays 0, the second loop is skipped and `parts` stays empty, which
    // the size test below reports.
    while (!main && seconds_since(t0) < 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      main = desktop.find_window_by_title(lum::kDtsWindowTitle);
    }
    std::vector<lum::IDesktopApps::Child> parts;
    // The window can be found before its contents are ready, so the children are listed again
    // until there are five and the second one's text no longer begins with '-'. The size is tested
    // first, which keeps parts[1] from being read in a shorter list.
    while (main && seconds_since(t0) < 10 && (parts.size() < 5 || parts[1].text[0] == '-'))
      parts = desktop.list_child_windows(main);
    startup_s += seconds_since(t0);
    if (parts.size() < 5) {
      state.SkipWithError("the stand-in's window did not come up");
      return;
    }
    // The clock starts anew, so the encoding time holds none of the start-up.
    t0 = Clock::now();
    desktop.click_button(parts[0].window);
    // parts[1].text is the copy taken when the children were listed, while the third child's text
    // is read afresh each time; the encoding counts as finished once they are equal. Polling every
    // 5 ms adds little to a run of seconds.
    while (desktop.window_text_of(parts[2].window) != parts[1].text && seconds_since(t0) < 120)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    standin_s += seconds_since(t0);
    desktop.end_window_owner(main);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ffmpeg_s"] = ffmpeg_s / n;
  state.counters["standin_s"] = standin_s / n;
  state.counters["startup_s"] = startup_s / n;
  // Both sums cover the same passes, so their quotient equals that of the averages. The goal is
  // met at 1.1 or less.
  state.counters["ratio"] = standin_s / ffmpeg_s;
}
// Real time is used because the encoding runs in other processes, whose work this process's CPU
// time would not show.
BENCHMARK(BM_DtsCdStandInAgainstFfmpeg)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ProgramCpuWhileSurCodeEncodes(benchmark::State& state) {
  Scene scene;
  if (!scene.ok || !std::getenv("DISPLAY")) {
    state.SkipWithError("needs the tool stand-ins, ffmpeg and an X server on $DISPLAY");
    return;
  }
  lum::WorkPaths work;
  lum::InstalledApps apps;
  work.drive_root = scene.root;
  work.output_root = scene.root + "out/";
  // The program's paths are GBK; the file system's names are UTF-8.
  lum::fs::make_folder(work.output_root);
  // The subfolders come after output_root, their parent.
  lum::fs::make_folder(work.output_root + lum::output_tree::kDtsCd);
  lum::fs::make_folder(work.output_root + lum::G("音轨/"));
  apps.path(lum::AppKind::SurCodeCdProDts) = lum::testing::surcode_dir() + "/surcodedts.exe";
  lum::Platform platform(scene.paths());
  QuietPanel panel;
  lum::ToolRunner runner;
  lum::SurCodeContext ctx{work, apps, panel, runner, platform};
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    // The file's existence is the test of success after the call, so one left by an earlier pass
    // must go first.
    sfs::remove(work.output_root + std::string(lum::output_tree::kDtsCd) + "t.wav");
    const double c0 = cpu_seconds();
    const auto t0 = Clock::now();
    lum::encode_with_surcode_dts(ctx, scene.source, "t");
    wall += seconds_since(t0);
    cpu += cpu_seconds() - c0;
    if (!sfs::exists(work.output_root + std::string(lum::output_tree::kDtsCd) + "t.wav")) {
      state.SkipWithError("no output: is the stand-in built?");
      return;
    }
  }
  state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
  // For example, 0.6 CPU seconds over a 30-second encoding give 2 %, the limit of the goal.
  state.counters["cpu_share_pct"] = 100 * cpu / wall;
}
BENCHMARK(BM_ProgramCpuWhileSurCodeEncodes)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
