// A tool killed half-way leaves nothing under its output's name: the caller
// judges by that file, and a partial one would pass for the finished work.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tools/tool_harness.h"

extern char** environ;

namespace toolstest {
namespace {

// A WAV of `seconds` of silence, 44.1 kHz stereo 16-bit, that takes no
// room on disk: long enough that no tool finishes it in a test's time.
std::string long_silent_wav(const TempDir& dir, long long seconds) {
  const std::string path = dir.path("long.wav");
  const uint64_t data = uint64_t(seconds) * 44100 * 4;
  std::string h = "RIFF";
  auto put = [&h](uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) h += char((v >> (8 * i)) & 0xFF);
  };
  put(36 + data, 4);
  h += "WAVEfmt ";
  put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
  h += "data";
  put(data, 4);
  write_file(path, h);
  EXPECT_EQ(truncate(path.c_str(), off_t(h.size() + data)), 0);
  return path;
}

// Bytes the process has read so far (0 when it is gone).
long long read_by(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

TEST(ToolsKilled, NothingUnderTheOutputNameAfterAKill) {
  struct Case {
    const char* tool;
    std::vector<std::string> args;  // "IN" and "OUT" are replaced
    const char* output;
    std::vector<const char*> names;  // every name the run would make
  };
  const std::vector<Case> cases = {
      {"eac3to.exe", {"IN", "OUT"}, "o.flac", {"o.flac"}},
      {"eac3to.exe", {"IN", "OUT", "-resampleTo48000"}, "o.wav", {"o.wav"}},
      {"eac3to.exe", {"IN", "OUT"}, "o.wavs", {"o.L.wav", "o.R.wav"}},
      {"mac.exe", {"IN", "OUT", "-c3000"}, "o.ape", {"o.ape"}},
      {"lame.exe", {"IN", "OUT", "-b320"}, "o.mp3", {"o.mp3"}},
      {"tranzcode.exe", {"IN", "OUT"}, "o.wav", {"o-FL.wav", "o-FR.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.output);
    TempDir dir;
    const std::string in = long_silent_wav(dir, 6 * 3600);
    std::vector<std::string> argv = {tool(c.tool)};
    for (const auto& a : c.args) argv.push_back(a == "IN" ? in : a == "OUT" ? dir.path(c.output) : a);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Kill it once it is well into its input (and so into its output).
    constexpr long long kWellInto = 16 << 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (read_by(pid) < kWellInto && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(read_by(pid), kWellInto) << "the tool ended or read nothing";
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the tool finished before it was killed";

    for (const char* name : c.names) EXPECT_FALSE(file_exists(dir.path(name))) << name;
  }
}

}  // namespace
}  // namespace toolstest
