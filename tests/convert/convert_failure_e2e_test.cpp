// Conversions whose tool is killed half-way or whose disk fills up, with the
// real tool stand-ins: the track fails, is listed, and nothing is left under
// its output name.
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "convert/convert_music.h"
#include "convert_fixture.h"
#include "core/paths.h"
#include "core/tool_runner.h"
#include "support/media_fixtures.h"

namespace lum {
namespace {

using convert_test::CommandSandbox;

// What /proc tells of a child of this process.
std::string proc_text(pid_t pid, const char* what) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + what);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<pid_t> children() {
  std::vector<pid_t> pids;
  for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    std::ifstream list("/proc/self/task/" + task.toStdString() + "/children");
    pid_t pid;
    while (list >> pid) pids.push_back(pid);
  }
  return pids;
}

long long rchar(pid_t pid) {
  std::istringstream io(proc_text(pid, "io"));
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

struct ConvertFailureE2E : convert_test::RealToolsTest {
  void expect_failed_and_gone(int row, const std::string& output) {
    EXPECT_EQ(list.cell(row, kColStatus), G("转换失败！"));
    EXPECT_FALSE(fs::exists(output)) << output;
    EXPECT_TRUE(text::contains(read(program_folder() + G("失败曲目.txt")),
                               list.cell(row, kColPath) + "\r\n"));
  }
};

TEST_F(ConvertFailureE2E, ToolKilledHalfWayFailsTheTrack) {
  // Six hours of silence that take no room: no tool finishes it in time.
  const std::string wav = music + "long.wav";
  const uint64_t data = 6ull * 3600 * 44100 * 4;
  auto le = [](uint64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xFF);
    return s;
  };
  const std::string header = "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
                             le(44100, 4) + le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(data, 4);
  ASSERT_TRUE(fs::write_file(wav, header));
  ASSERT_EQ(::truncate(wav.c_str(), off_t(header.size() + data)), 0);
  add_existing(wav);

  // The encoder is killed once it is well into the music.
  bool killed = false;
  QTimer killer;
  QObject::connect(&killer, &QTimer::timeout, [&] {
    for (pid_t pid : children()) {
      if (proc_text(pid, "cmdline").find("FLAC/long.flac") == std::string::npos) continue;
      if (rchar(pid) > (16 << 20)) killed = ::kill(pid, SIGKILL) == 0;
    }
  });
  killer.start(20);
  convert_music(ctx, 9, [] { return false; }, surcode);
  killer.stop();

  ASSERT_TRUE(killed);
  expect_failed_and_gone(0, out("FLAC/long.flac"));
}

// A small file system of its own, full before the track fits.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& folder) : folder_(folder) {
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST_F(ConvertFailureE2E, FullDiskFailsTheCopyAndTheEncoder) {
  const std::string full = tmp.make_folder("full/");
  SmallDisk disk(full);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  work.output_root = full;
  for (const auto& t : conversion_targets()) fs::make_folder(full + t.subfolder);

  // Ten seconds of CD audio (1.7 MB): already in form for WAV(CD), which
  // copies it; WAV(DVD) resamples it with eac3to.
  const std::string cd = music + "cd.wav";
  ASSERT_TRUE(media::make_tone(cd, "stereo", 44100, {"-c:a", "pcm_s16le"}, 10));
  add_existing(cd);
  struct Case {
    int target;
    const char* output;
  };
  for (const Case& c : {Case{4, "WAV(CD)/cd.wav"}, Case{5, "WAV(DVD)/cd.wav"}}) {
    SCOPED_TRACE(c.output);
    convert_music(ctx, c.target, [] { return false; }, surcode);
    expect_failed_and_gone(0, full + c.output);
    // Nothing half-written is left taking the room either.
    EXPECT_EQ(fs::list_folder(folder_of(full + c.output), "*", fs::EntryKind::Files),
              std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace lum
