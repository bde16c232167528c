// One batch command over every file of a folder, with the real tool runner
// and the stand-ins, as the program runs it (LUMAREST_JOBS sets how many
// tool jobs run at once); bench/batch_jobs.sh compares the numbers of jobs.
//   bench_convert_batch_jobs flac|dts|detect MUSIC-FOLDER WORK-FOLDER
// Prints: wall seconds, the interface thread's processor seconds and the
// whole program's (its worker threads included, the tools not), and how
// many rows ended well.
#include <sys/resource.h>
#include <time.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "convert/conversion_target.h"
#include "convert/convert_music.h"
#include "core/encoding.h"
#include "probe/detect_music.h"

namespace {

namespace sfs = std::filesystem;
using namespace bench_support;

double seconds_of(const timespec& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9; }

double thread_cpu() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return seconds_of(t);
}

double process_cpu() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s flac|dts|detect MUSIC-FOLDER WORK-FOLDER\n", argv[0]);
    return 2;
  }
  const std::string command = argv[1];
  const std::string root = sfs::absolute(argv[3]).string() + "/";
  sfs::remove_all(root);
  if (!link_tools(root)) {
    std::fprintf(stderr, "tool stand-ins not built (target lumarest_tools)\n");
    return 1;
  }
  for (const auto& t : lum::conversion_targets()) sfs::create_directories(root + "out/" + t.subfolder);
  sfs::create_directories(root + "prog");

  lum::WorkPaths work;
  lum::InstalledApps apps;
  bool command_running = false;
  work.drive_root = lum::utf8_to_gbk(root);
  work.output_root = work.drive_root + "out/";
  lum::MusicList list;
  std::vector<std::string> files;
  for (const auto& entry : sfs::directory_iterator(argv[2])) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::array<std::string, lum::kMusicColumnCount> cells{};
    cells[lum::kColPath] = lum::utf8_to_gbk(f);
    cells[lum::kColFormat] = sfs::path(f).extension().string().substr(1);
    list.set_checked(list.append_rows({cells}), true);
  }
  QuietPanel panel;
  NoDialogs dialogs;
  NoShell shell;
  lum::ToolRunner runner;
  lum::UnavailableSurCodeEncoder surcode;
  lum::CommandContext ctx{work,  apps,   command_running, list,
                          panel, dialogs, shell,          runner, work.drive_root + "prog/"};

  const double cpu0 = thread_cpu(), all0 = process_cpu();
  const auto t0 = Clock::now();
  if (command == "detect") {
    lum::detect_music(ctx);
  } else {
    const lum::TargetId target = command == "dts" ? lum::TargetId::DtsDvd : lum::TargetId::Flac;
    lum::convert_music(ctx, static_cast<int>(target), [] { return true; }, surcode);
  }
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  const double cpu = thread_cpu() - cpu0, all = process_cpu() - all0;

  const std::string good = lum::G(command == "detect" ? "检测完成！" : "转换成功！");
  int ok = 0;
  for (int r = 0; r < list.row_count(); ++r) ok += list.cell(r, lum::kColStatus) == good ? 1 : 0;
  std::printf("%.3f %.3f %.3f %d/%d\n", wall, cpu, all, ok, list.row_count());
  return ok == list.row_count() ? 0 : 1;
}
