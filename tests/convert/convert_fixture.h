#pragma once
// A conversion sandbox: a drive root, an output folder with its subfolders,
// a program folder and a music folder in a temporary folder, plus the
// window's stand-ins, for driving the conversion commands on the list model.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "convert/conversion_target.h"
#include "convert/i_surcode_encoder.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/paths.h"
#include "core/tool_runner.h"
#include "musiclist/command_context.h"
#include "support/media_fixtures.h"
#include "support/recording_shell.h"
#include "support/recording_work_panel.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/tool_runner_doubles.h"

namespace lum::convert_test {

class RecordingSurCode : public ISurCodeEncoder {
 public:
  std::vector<std::string> calls;
  std::string output_root;
  bool writes = true;
  std::function<void()> while_encoding;  // for example press stop
  bool encode_dts(const std::string& source, const std::string& title) override {
    calls.push_back("dts " + source + " " + title);
    if (while_encoding) while_encoding();
    return writes && fs::write_file(output_root + "DTS(CD)/" + title + ".wav", "dtscd");
  }
  bool encode_mlp(const std::string& source, const std::string& title, long long rate) override {
    calls.push_back("mlp " + source + " " + title + " " + std::to_string(rate));
    if (while_encoding) while_encoding();
    return writes && fs::write_file(output_root + "MLP(DVD-Audio)/" + title + ".mlp", "mlp");
  }
};

struct CommandSandbox {
  testing::TempFolder tmp;
  WorkPaths work;
  InstalledApps apps;
  bool command_running = false;
  MusicList list;
  testing::RecordingWorkPanel panel;
  testing::ScriptedDialogs dialogs;
  testing::RecordingShell shell;
  std::string music;

  CommandSandbox() {
    work.drive_root = tmp.make_folder("drive/");
    tmp.make_folder("drive/Encoder/");
    work.output_root = tmp.make_folder("out/");
    for (const auto& t : conversion_targets()) tmp.make_folder(std::string("out/") + t.subfolder);
    tmp.make_folder(G("out/音轨/"));
    tmp.make_folder(G("out/光盘/"));
    tmp.make_folder("prog/");
    music = tmp.make_folder("music/");
    for (auto& p : apps.paths) p = "/opt/app.exe";
  }
  std::string tools() const { return work.tools_folder(); }
  std::string out(const std::string& rel) const { return work.output_root + rel; }
  std::string program_folder() const { return tmp.path() + "prog/"; }

  // A row as adding a file leaves it; `bytes` is the file's content.
  int add(const std::string& name, const std::string& bytes = "source", bool checked = true) {
    std::string path = music + name;
    if (!bytes.empty()) fs::write_file(path, bytes);
    std::array<std::string, kMusicColumnCount> cells{};
    cells[kColPath] = path;
    cells[kColFormat] = text::split(name, ".").back();
    int row = list.append_rows({cells});
    list.set_checked(row, checked);
    return row;
  }
  std::string read(const std::string& path) const {
    return fs::read_file(path, 1 << 20).value_or("<missing>");
  }
};

// The sandbox with the real tool runner and the tool stand-ins.
struct RealToolsTest : ::testing::Test, CommandSandbox {
  ToolRunner runner;
  CommandContext ctx{work, apps, command_running, list, panel, dialogs, shell, runner, ""};
  UnavailableSurCodeEncoder surcode;

  void SetUp() override {
    ctx.program_folder = program_folder();
    ASSERT_TRUE(media::link_tool_stand_ins(work.tools_folder())) << "build lumarest_tools";
  }
  // A music file already made, as a checked row.
  void add_existing(const std::string& path) {
    std::array<std::string, kMusicColumnCount> cells{};
    cells[kColPath] = path;
    cells[kColFormat] = extension_of(path);
    list.set_checked(list.append_rows({cells}), true);
  }
};

// Plays the console tools: a probe prints the report planned for the file
// (by file name), any other command writes its last file argument unless
// that name is listed as failing; ".wavs" writes the six channel files.
struct FakeTools {
  std::map<std::string, std::string> eac3to_reports;     // file name -> report
  std::map<std::string, std::string> tranzcode_reports;  // file name -> report
  std::vector<std::string> failing;                      // output file names not written

  std::string operator()(const ToolCommand& c) const {
    std::string program = file_name(c.program);
    if (c.files.size() == 1) {
      const auto& reports = program == "eac3to.exe" ? eac3to_reports : tranzcode_reports;
      auto it = reports.find(file_name(c.files[0]));
      return it == reports.end() ? "" : it->second;
    }
    const std::string& out = c.files.back();
    for (const auto& f : failing)
      if (file_name(out) == f) return "";
    if (text::right(out, 5) == ".wavs") {
      std::string stem = text::left(out, static_cast<long>(out.size()) - 5);
      for (const char* ch : {"L", "R", "SL", "SR", "C", "LFE"})
        fs::write_file(stem + "." + ch + ".wav", "channel");
    } else if (program == "tranzcode.exe" && c.options.empty()) {
      std::string stem = text::left(out, static_cast<long>(out.size()) - 4);
      for (const char* ch : {"FL", "FR", "SL", "SR", "C", "LFE"})
        fs::write_file(stem + "-" + ch + ".wav", "channel");
    } else {
      fs::write_file(out, "made by " + program);
    }
    return "";
  }
  static std::string file_name(const std::string& p) {
    auto pieces = text::split(p, "/");
    return pieces.empty() ? "" : pieces.back();
  }
};

inline const char* kCdReport = "WAV, 2.0 channels, 0:00:01, 16 bits, 1411kbps, 44.1kHz\r\n";
inline const char* k51Report = "WAV, 5.1 channels, 0:00:01, 24 bits, 6912kbps, 48kHz\r\n";
inline const char* kDtswavTranzcode = "FileType: DTS\r\nChannels: 6 [5.1]\r\n";

}  // namespace lum::convert_test
