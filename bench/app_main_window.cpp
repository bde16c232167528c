// The main window's own speed and size, offscreen:
// - adding a folder tree of 10,000 music files fills the list (goal: under
//   one second);
// - start-up to a shown window with the tools already present (goal: under
//   half a second);
// - resident memory with 10,000 rows (goal: under 150 MB).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>

#include "app/application.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/work_folders.h"
#include "core/encoding.h"

namespace {

// Answers every folder question with one folder and every message with OK.
class FixedDialogs : public lum::IDialogs {
 public:
  std::string folder;
  lum::MessageAnswer message(const std::string&, const std::string&, lum::MessageIcon,
                             lum::MessageButtons) override {
    return lum::MessageAnswer::Ok;
  }
  std::vector<std::string> open_files(const std::string&, const std::string&,
                                      const std::string&, bool) override {
    return {};
  }
  std::string save_file(const std::string&, const std::string&, const std::string&,
                        const std::string&) override {
    return {};
  }
  std::string choose_folder(const std::string&) override { return folder; }
  std::optional<uint32_t> choose_color(uint32_t) override { return std::nullopt; }
};

void touch(const QString& path) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write("x");
}

// A home, program folder and stored output folder in `root`, with the tools
// already written out.
lum::PlatformPaths prepared_paths(const std::string& root) {
  QDir().mkpath(QString::fromStdString(root + "home/Encoder"));
  QDir().mkpath(QString::fromStdString(root + "prog"));
  QDir().mkpath(QString::fromStdString(root + "cwd"));
  touch(QString::fromStdString(root + "home/Encoder/eac3to.exe"));
  touch(QString::fromStdString(root + "home/Encoder/Tranzcode.exe"));
  std::ofstream(root + "prog/" + lum::kSettingsFileName, std::ios::binary)
      << lum::settings_bytes(root + "out/");
  lum::PlatformPaths p;
  p.home = root + "home/";
  p.program_path = root + "prog/lumarest";
  p.registry_file = root + "registry.sqlite";
  p.program_files_x86 = root + "opt/";
  p.program_files = root + "usr-local/";
  return p;
}

// The application and its shown main window, as the program starts them.
struct OpenWindow {
  std::unique_ptr<lum::Application> app;
  std::unique_ptr<lum::MainWindow> window;  // destroyed before its application
};

OpenWindow open_window(const std::string& root, FixedDialogs& dialogs) {
  OpenWindow o;
  o.app = std::make_unique<lum::Application>(prepared_paths(root));
  o.window = std::make_unique<lum::MainWindow>(*o.app);
  o.window->set_dialogs(&dialogs);
  lum::prepare_main_window(*o.window, root + "cwd/");
  o.window->show();
  QApplication::processEvents();
  return o;
}

// 100 folders of 100 files, a third of them not music.
void make_tree(const std::string& root, int music_files) {
  const char* const kinds[] = {".wav", ".flac", ".dts", ".ac3", ".ape"};
  int made = 0;
  for (int d = 0; made < music_files; ++d) {
    QString folder = QString::fromStdString(root) + QString("disc%1/cd%2").arg(d / 10).arg(d % 10);
    QDir().mkpath(folder);
    for (int i = 0; i < 100 && made < music_files; ++i, ++made)
      touch(folder + QString("/track %1%2").arg(i, 3, 10, QChar('0')).arg(kinds[made % 5]));
    for (int i = 0; i < 30; ++i) touch(folder + QString("/cover %1.jpg").arg(i));
  }
}

QPushButton* button(lum::MainWindow& w, const char* name) {
  return w.findChild<QPushButton*>(QString::fromUtf8(name));
}

// A window whose add-folder dialog answers with a tree of 10,000 music files.
struct WindowWithTree {
  QTemporaryDir dir;
  FixedDialogs dialogs;
  OpenWindow o;
  WindowWithTree() {
    const std::string root = dir.path().toStdString() + "/";
    make_tree(root + "music/", 10000);
    dialogs.folder = root + "music";
    o = open_window(root, dialogs);
  }
};

void BM_AddFolderTree10k(benchmark::State& state) {
  WindowWithTree t;
  auto& w = t.o.window;
  for (auto _ : state) {
    state.PauseTiming();
    button(*w, "按钮_清空")->click();
    QApplication::processEvents();
    state.ResumeTiming();
    button(*w, "按钮_添加目录")->click();
    QApplication::processEvents();  // the list repaints with its rows
  }
  if (t.o.app->list().row_count() != 10000) state.SkipWithError("not every file was listed");
  state.counters["rows"] = t.o.app->list().row_count();
}
BENCHMARK(BM_AddFolderTree10k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_StartupToShownWindow(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString() + "/";
  FixedDialogs dialogs;
  for (auto _ : state) {
    OpenWindow o = open_window(root, dialogs);
    benchmark::DoNotOptimize(o.window.get());
    state.PauseTiming();
    o.window.reset();
    o.app.reset();
    qApp->setStyleSheet({});
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void BM_ResidentMemoryWith10kRows(benchmark::State& state) {
  WindowWithTree t;
  auto& w = t.o.window;
  for (auto _ : state) {
    button(*w, "按钮_清空")->click();
    button(*w, "按钮_添加目录")->click();
    QApplication::processEvents();
  }
  const double mb = resident_kib() / 1024.0;
  state.counters["rss_MB"] = mb;
  if (mb >= 150) state.SkipWithError("resident memory at or above 150 MB");
}
BENCHMARK(BM_ResidentMemoryWith10kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
