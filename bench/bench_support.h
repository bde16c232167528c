#pragma once
// Stand-ins for the window's side of a command in benchmarks that drive the
// probe and conversion commands with the real tool stand-ins, and a runner
// that adds up the time spent inside the tools.
#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <filesystem>
#include <string>

#include "core/i_dialogs.h"
#include "core/i_shell.h"
#include "core/i_work_panel.h"
#include "core/tool_runner.h"
#include "support/build_tree.h"

namespace bench_support {

using Clock = std::chrono::steady_clock;

// Adds up the time spent in the tools.
class TimedRunner : public lum::IToolRunner {
 public:
  double seconds = 0;
  lum::ToolResult execute(const lum::ToolCommand& c, bool capture) override {
    auto t0 = Clock::now();
    lum::ToolResult result = inner_.execute(c, capture);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    return result;
  }

 private:
  lum::ToolRunner inner_;
};

struct QuietPanel : lum::IWorkPanel {
  void show() override {}
  void hide() override {}
  void set_text(const std::string& t) override { text_ = t; }
  std::string text() const override { return text_; }
  void process_events() override { QCoreApplication::processEvents(); }
  std::string text_;
};

struct NoDialogs : lum::IDialogs {
  lum::MessageAnswer message(const std::string&, const std::string&, lum::MessageIcon,
                             lum::MessageButtons) override {
    return lum::MessageAnswer::No;
  }
  std::vector<std::string> open_files(const std::string&, const std::string&, const std::string&,
                                      bool) override {
    return {};
  }
  std::string save_file(const std::string&, const std::string&, const std::string&,
                        const std::string&) override {
    return {};
  }
  std::string choose_folder(const std::string&) override { return {}; }
  std::optional<uint32_t> choose_color(uint32_t) override { return std::nullopt; }
};

struct NoShell : lum::IShell {
  bool open(const std::string&) override { return true; }
};

// A drive root in `root` whose Encoder folder links the stand-ins; false
// when they are not built.
inline bool link_tools(const std::string& root) {
  namespace sfs = std::filesystem;
  const sfs::path tools = lum::testing::tools_dir();
  if (!sfs::exists(tools / "eac3to.exe")) return false;
  sfs::create_directories(root + "Encoder");
  for (const char* t : {"eac3to.exe", "tranzcode.exe", "mac.exe", "lame.exe", "neroAacEnc.exe"})
    if (sfs::exists(tools / t)) sfs::create_symlink(tools / t, root + "Encoder/" + t);
  return true;
}

// A short test tone made by the ffmpeg command-line tool.
inline void make_tone(const std::string& path, const QStringList& codec_args) {
  QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.2"};
  args << codec_args << QString::fromStdString(path);
  QProcess::execute("ffmpeg", args);
}

// `count` copies of one short tone in root + "music/", named t0.ext, t1.ext...
inline void make_music_folder(const std::string& root, int count, const std::string& ext,
                              const QStringList& codec_args) {
  namespace sfs = std::filesystem;
  const std::string folder = root + "music/";
  sfs::create_directories(folder);
  const std::string first = folder + "t0." + ext;
  make_tone(first, codec_args);
  for (int i = 1; i < count; ++i) sfs::copy_file(first, folder + "t" + std::to_string(i) + "." + ext);
}

}  // namespace bench_support
