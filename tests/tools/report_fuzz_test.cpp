// Mutated inputs for the report paths: whatever the bytes, the tools end
// quickly with a report or a one-line error, and never crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tools/source_files.h"
#include "tools/tool_harness.h"

namespace toolstest {
namespace {

// Seeds of every family the reports parse themselves or through FFmpeg.
std::vector<std::pair<std::string, std::string>> seeds(const TempDir& dir) {
  std::vector<std::pair<std::string, std::string>> out;
  auto add = [&](const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> a{"-i", sources().wav51(), "-t", "0.3"};
    a.insert(a.end(), args.begin(), args.end());
    a.push_back(dir.path(name));
    ffmpeg(a);
    out.emplace_back(name, read_file(dir.path(name)));
  };
  add("s.wav", {"-c:a", "pcm_s16le"});
  add("s.flac", {"-c:a", "flac"});
  add("s.ac3", {"-c:a", "ac3"});
  add("s.dts", {"-c:a", "dca", "-strict", "-2"});
  add("s.mkv", {"-c:a", "ac3"});
  add("s.m4a", {"-c:a", "aac"});
  add("s.thd", {"-c:a", "truehd", "-strict", "-2"});
  const std::string ape = dir.path("s.ape");
  run_tool("mac.exe", {sources().cd_wav(), ape, "-c2000"});
  out.emplace_back("s.ape", read_file(ape));
  std::string dtswav = read_file(sources().dtswav14le());
  out.emplace_back("d.wav", dtswav.substr(0, 60000));
  return out;
}

std::string mutate(const std::string& seed, std::mt19937& rng, int round) {
  std::string m = seed;
  switch (round % 4) {
    case 0:  // a few random bytes, most damage near the header
      for (int i = 0; i < 8; ++i) m[rng() % std::min<size_t>(m.size(), 512)] = char(rng());
      break;
    case 1:  // scattered bit flips
      for (int i = 0; i < 32; ++i) m[rng() % m.size()] ^= char(1 << (rng() % 8));
      break;
    case 2:  // cut short
      m.resize(rng() % m.size());
      break;
    default:  // sizes and counts set to extremes
      for (int i = 0; i < 4; ++i) {
        const size_t at = rng() % std::min<size_t>(m.size() - 4, 256);
        const char v = (rng() & 1) ? char(0xFF) : char(0x00);
        for (int k = 0; k < 4; ++k) m[at + size_t(k)] = v;
      }
  }
  return m;
}

TEST(ToolsReportFuzz, MutatedFilesNeverCrashOrHang) {
  TempDir dir;
  std::mt19937 rng(20240607);
  int reports = 0;
  for (const auto& [name, bytes] : seeds(dir)) {
    for (int round = 0; round < 12; ++round) {
      const std::string path = dir.path("m" + std::to_string(round) + "_" + name);
      write_file(path, mutate(bytes, rng, round));
      for (const char* tool : {"eac3to.exe", "tranzcode.exe"}) {
        std::vector<std::string> args{path};
        if (std::string(tool) == "tranzcode.exe") args.push_back("/im");
        RunResult r = run_tool(tool, args, 20);
        SCOPED_TRACE(std::string(tool) + " " + path);
        ASSERT_FALSE(r.timed_out);
        ASSERT_FALSE(r.crashed) << r.output;
        EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 1) << r.exit_code;
        if (r.exit_code == 0 && std::string(tool) == "eac3to.exe") {
          ++reports;
          EXPECT_LE(parse_report(r.output).colon_pieces, 1) << r.output;
        }
      }
      std::remove(path.c_str());
    }
  }
  EXPECT_GT(reports, 0);  // the mutations leave some files readable
}

// A raw-stream parser that finds no frame reads on and on into one packet:
// a large file of zeros under a stream's extension is given up on after a
// bounded read, not after reading (and holding) all of it.
TEST(ToolsReportFuzz, ZerosUnderAStreamsNameAreGivenUpEarly) {
  TempDir dir;
  for (const char* name : {"zeros.dts", "zeros.ac3", "zeros.mp2"}) {
    const std::string path = dir.path(name);
    write_file(path, "");
    std::filesystem::resize_file(path, 4ull << 30);  // sparse: no disk space used
    for (const std::vector<std::string>& args : {std::vector<std::string>{path},
                                                 std::vector<std::string>{path, dir.path("o.flac")}}) {
      RunResult r = run_tool("eac3to.exe", args, 60);
      SCOPED_TRACE(std::string(name) + " with " + std::to_string(args.size()) + " file(s)");
      ASSERT_FALSE(r.timed_out);
      ASSERT_FALSE(r.crashed) << r.output;
      EXPECT_EQ(r.exit_code, 1) << r.output;
      EXPECT_FALSE(file_exists(dir.path("o.flac")));
    }
  }
}

}  // namespace
}  // namespace toolstest
