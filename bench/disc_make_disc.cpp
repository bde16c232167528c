// Making a disc. Generating a 99-track DVD-lab project (inflating its
// template, about 300 replacements, writing it; goal under 20 ms), next to
// the same replacements made one by one over the whole buffer. Then a whole
// 99-track disc of files that already have the DTS-Audio-DVD format: each is
// probed by the real eac3to stand-in and copied, so the run should be
// copying and probing; the program's own share is what is left.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <random>

#include "bench_support.h"
#include "convert/conversion_target.h"
#include "core/encoding.h"
#include "core/packed_record.h"
#include "disc/admission_tools.h"
#include "disc/admit_tracks.h"
#include "disc/generate_project.h"
#include "disc/make_disc.h"
#include "project/fit_to_placeholder.h"
#include "project/project_format.h"
#include "project/project_templates.h"
#include "project/template_placeholders.h"

namespace {

namespace sfs = std::filesystem;
using namespace bench_support;
using Clock = std::chrono::steady_clock;

constexpr int kTracks = 99;

// The templates are packed once, on the first call, and kept for the rest of the process, so the
// benchmarks share one library.
const lum::TemplateLibrary& library() {
  static const lum::TemplateLibrary lib = [] {
    std::vector<std::string> dal, wld;
    // Pushed in order of track count, so the template for n tracks lands at index n - 1 of its
    // list.
    for (int n = 1; n <= lum::placeholder::kDalMaxTracks; ++n)
      dal.push_back(lum::pack_record(lum::write_project(lum::dal_template(n))));
    for (int n = 1; n <= lum::placeholder::kWldMaxTracks; ++n)
      wld.push_back(lum::pack_record(lum::write_project(lum::wld_template(n))));
    return lum::TemplateLibrary(std::move(dal), std::move(wld));
  }();
  return lib;
}

// Both callers pass a folder that ends with a slash. The source paths, /music/歌曲 1.wav to
// /music/歌曲 99.wav, are only text here: no such file is created for the project benchmarks.
lum::ProjectRequest request(const std::string& folder) {
  lum::ProjectRequest r;
  r.options.kind = lum::DiscKind::AudioDvd;  // the most replacements: extension and credit too
  r.options.sound = lum::SoundType::Stereo;
  r.disc_folder = folder;
  r.disc_name = "Disc";
  for (int t = 1; t <= kTracks; ++t) {
    r.tracks.push_back(lum::disc_track_for(
        r.options.kind, t, "/music/" + lum::G("歌曲 ") + std::to_string(t) + ".wav", folder));
  }
  return r;
}

void BM_Generate99TrackDvdLabProject(benchmark::State& state) {
  QTemporaryDir dir;
  const auto r = request(dir.path().toStdString() + "/");
  QuietPanel panel;
  for (auto _ : state) {
    // Fetched inside the loop because inflating the template is part of the time being measured.
    const std::string bytes = lum::template_for(library(), r.options.kind, kTracks);
    benchmark::DoNotOptimize(lum::generate_project(bytes, r, panel));
  }
  // Worked out after the loop, so the extra listing of the replacements and the extra inflation
  // stay out of the timing.
  state.counters["replacements"] = static_cast<double>(lum::project_replacements(r).size());
  state.counters["bytes"] = static_cast<double>(lum::template_for(library(), r.options.kind, kTracks).size());
}
BENCHMARK(BM_Generate99TrackDvdLabProject)->Unit(benchmark::kMillisecond);

// The replacements on the 99-track template, and on a project of the size
// the authoring program's own format reaches (about 1.3 MB): the template
// with other texts spread between its placeholders.
void count_bytes(benchmark::State& s, size_t n) { s.counters["bytes"] = static_cast<double>(n); }

// Grows the template to about `bytes` by putting runs of random text at roughly every 64th byte,
// without cutting a placeholder in two. A template of 64,000 bytes and a wish for 1,300,000 give
// 1001 gaps of 1234 characters, of which up to 1000 are used: about 1,298,000 bytes in all.
std::string project_of_size(size_t bytes, const std::vector<lum::Replacement>& steps) {
  const std::string one = lum::template_for(library(), lum::DiscKind::AudioDvd, kTracks);
  std::vector<bool> in_placeholder(one.size(), false);
  for (const auto& s : steps)
    for (size_t p = one.find(s.find); p != std::string::npos; p = one.find(s.find, p + 1))
      for (size_t i = p; i < p + s.find.size(); ++i) in_placeholder[i] = true;
  // A fixed seed gives the same filler on every run, so timings can be compared between runs.
  std::mt19937 rng(7);
  const size_t gaps = one.size() / 64 + 1;
  // The test keeps the unsigned subtraction from wrapping. Arg(1) lands here with a gap of 0,
  // which returns the template unchanged.
  const size_t gap = bytes > one.size() ? (bytes - one.size()) / gaps : 0;
  std::string out;
  bool due = false;
  for (size_t i = 0; i < one.size(); ++i) {
    // A gap that falls due inside a placeholder waits until the byte before the current one is
    // free. With a placeholder on bytes 60 to 70, the gap due at 64 goes in before byte 72.
    due = due || i % 64 == 0;
    if (due && (i == 0 || !in_placeholder[i - 1])) {
      for (size_t k = 0; k < gap; ++k) out += static_cast<char>(0x20 + rng() % 95);
      due = false;
    }
    out += one[i];
  }
  return out;
}

void BM_ReplaceOneByOne(benchmark::State& state) {
  const auto steps = lum::project_replacements(request("/discs/Disc/"));
  const std::string bytes = project_of_size(static_cast<size_t>(state.range(0)), steps);
  for (auto _ : state) {
    // Each pass needs the untouched project again, since replacing uses up the placeholders. The
    // refill is timed, here and in the one-scan benchmark alike.
    lum::ProjectBuffer b;
    b.set(bytes);
    for (const auto& s : steps) b.replace(s.find, s.put, s.most);
    benchmark::DoNotOptimize(b.bytes().data());
  }
  count_bytes(state, bytes.size());
}
// 1 stands for the bare template, 1300000 for the padded one.
BENCHMARK(BM_ReplaceOneByOne)->Arg(1)->Arg(1300000)->Unit(benchmark::kMillisecond);

void BM_ReplaceInOneScan(benchmark::State& state) {
  const auto steps = lum::project_replacements(request("/discs/Disc/"));
  const std::string bytes = project_of_size(static_cast<size_t>(state.range(0)), steps);
  for (auto _ : state) {
    lum::ProjectBuffer b;
    b.set(bytes);
    b.apply_in_one_scan(steps);
    benchmark::DoNotOptimize(b.bytes().data());
  }
}
BENCHMARK(BM_ReplaceInOneScan)->Arg(1)->Arg(1300000)->Unit(benchmark::kMillisecond);

// Window and picture stage in one object that shows nothing and hands out no pictures, so a timed
// run holds no drawing.
struct BenchWindow : lum::IDiscWindow, lum::IPictureStage {
  QuietPanel panel;
  lum::DiscOptions options() override { return {}; }
  lum::IWorkPanel& info_panel() override { return panel; }
  lum::IPictureStage& picture_stage() override { return *this; }
  void pause(int) override {}
  void set_always_on_top(bool) override {}
  void hide_handles() override {}
  void show_canvas(lum::CanvasKind) override {}
  void set_track_label_visible(bool) override {}
  void set_track_caption(const std::string&) override {}
  void set_canvas_picture(lum::CanvasKind, const std::string&) override {}
  bool capture_canvas(lum::CanvasKind, const std::string&) override { return false; }
  std::string random_picture() override { return {}; }
  std::string track_picture(const std::string&) override { return {}; }
  void process_events() override {}
};

// Answers the save question with a path chosen beforehand, so the run goes on without a user;
// `path` must be set before make_disc starts.
struct SaveAs : NoDialogs {
  std::string path;
  std::string save_file(const std::string&, const std::string&, const std::string&,
                        const std::string&) override {
    return path;
  }
};

// Does the real copy and adds up the time spent in it, failed copies included. The sum only grows,
// so each iteration makes a new copier.
struct TimedCopier : lum::IFileCopier {
  double seconds = 0;
  lum::FileSystemCopier inner;
  bool copy(const std::string& from, const std::string& to) override {
    const auto t0 = Clock::now();
    const bool ok = inner.copy(from, to);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    return ok;
  }
};

void BM_Make99TrackDiscOfCompliantFiles(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString() + "/";
  if (!link_tools(root)) {
    state.SkipWithError("tool stand-ins not built (target lumarest_tools)");
    return;
  }
  // One DTS track of 20 seconds at the DVD rate (about 3.8 MB), 99 times.
  sfs::create_directories(root + "music");
  const std::string wav = root + "music/tone.wav", first = root + "music/t0.dts";
  QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                               "sine=frequency=440:duration=20", "-af",
                               "aformat=channel_layouts=5.1", "-ar", "48000", "-c:a", "pcm_s16le",
                               QString::fromStdString(wav)});
  lum::ToolRunner tools;
  // The options are those of the DTS(DVD) conversion target. At 1536 kbps, 20 seconds come to
  // 1,536,000 * 20 / 8 = 3,840,000 bytes.
  tools.run({root + "Encoder/eac3to.exe", {wav, first}, " -1536 -resampleTo48000 -down6"}, false);
  sfs::remove(wav);
  if (!sfs::exists(first)) {
    state.SkipWithError("eac3to made no DTS track");
    return;
  }
  for (int i = 1; i < kTracks; ++i)
    sfs::copy_file(first, root + "music/t" + std::to_string(i) + ".dts");

  double total = 0, probing = 0, copying = 0;
  for (auto _ : state) {
    // Clearing and rebuilding the output tree and the context is setup, kept off the benchmark's
    // clock.
    state.PauseTiming();
    // Removed first, so that the tracks of an earlier iteration are not still there.
    sfs::remove_all(root + "out");
    for (const auto& t : lum::conversion_targets()) sfs::create_directories(root + "out/" + t.subfolder);
    for (const char* f : {"背景", "光盘", "音轨"}) sfs::create_directories(root + "out/" + f);
    lum::WorkPaths work;
    lum::InstalledApps apps;
    bool command_running = false;
    work.drive_root = root;
    work.output_root = root + "out/";
    for (auto& p : apps.paths) p = root + "app.exe";
    std::vector<std::string> tracks;
    for (int i = 0; i < kTracks; ++i) tracks.push_back(root + "music/t" + std::to_string(i) + ".dts");
    BenchWindow window;
    SaveAs dialogs;
    dialogs.path = work.output_root + lum::G("光盘/") + "Disc";
    NoShell shell;
    TimedRunner runner;
    lum::UnavailableSurCodeEncoder surcode;
    lum::ToolTrackProbe probe(work.tools_folder());
    lum::ToolTrackConverter converter(surcode, work);
    TimedCopier copier;
    // The runner and the copier passed in are the timing ones; their sums are read once make_disc
    // has returned.
    lum::DiscMakerContext ctx{work, apps, command_running,     tracks,    window, dialogs,
                              shell,  runner,    probe,  converter,
                              copier, library(), root + "record.txt"};
    state.ResumeTiming();
    const auto t0 = Clock::now();
    const std::string project = lum::make_disc(ctx);
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    probing += runner.seconds;
    copying += copier.seconds;
    if (project.empty()) state.SkipWithError("no disc made");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["probe_s"] = probing / n;
  state.counters["copy_s"] = copying / n;
  // What is left after probing and copying, which counts on those two spans not overlapping. A
  // total of 2.0 s with 1.2 s of probing and 0.7 s of copying leaves 0.1 s: 100 ms for one
  // iteration and a share of 5 %.
  state.counters["own_ms"] = (total - probing - copying) / n * 1000;
  state.counters["own_share_%"] = (total - probing - copying) / total * 100;
}
BENCHMARK(BM_Make99TrackDiscOfCompliantFiles)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
