// The tools tell how far a conversion has come, in lines the runner takes
// out of their output; reports stay free of them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tools/source_files.h"
#include "tools/tool_harness.h"

namespace toolstest {
namespace {

struct ProgressCase {
  const char* name;
  const char* tool;
  // A function, not a path: the parameter list is built in every test process, and a path here
  // would make every source file each time. The call inside the test makes just the one it needs.
  std::string (*input)();
  const char* output;  // file name in the output folder
  std::vector<std::string> options;
};
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

std::string cd() { return sources().cd_wav(); }
std::string surround() { return sources().wav51(); }
std::string dtswav() { return sources().dtswav14le(); }

class ToolProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ToolProgress, RisesFromZeroAndEndsAtAHundred) {
  const ProgressCase& c = GetParam();
  TempDir dir;
  std::vector<std::string> args;
  const std::string in = c.input(), out = dir.path(c.output);
  // This encoder takes its files behind -if and -of, the other tools by position.
  if (std::string(c.tool) == "neroAacEnc.exe") args = {"-if", in, "-of", out};
  else args = {in, out};
  args.insert(args.end(), c.options.begin(), c.options.end());

  RunResult r = run_tool(c.tool, args);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output, "") << "progress lines only";
  // front() and back() are undefined on an empty vector, so this has to stop the test before they
  // are read.
  ASSERT_GE(r.progress.size(), 2u);
  EXPECT_EQ(r.progress.front(), 0);
  EXPECT_EQ(r.progress.back(), 100);
  // Each value must be greater than the one before: 0, 40, 40, 100 fails on the repeat. Together
  // with the two ends this also keeps every value within 0 to 100.
  for (size_t i = 1; i < r.progress.size(); ++i) EXPECT_GT(r.progress[i], r.progress[i - 1]);
  // A ".wavs" output is one file per speaker.
  EXPECT_GT(file_size(out.ends_with(".wavs") ? dir.path("o.L.wav") : out), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, ToolProgress,
    ::testing::Values(ProgressCase{"eac3to_flac", "eac3to.exe", surround, "o.flac", {}},
                      ProgressCase{"eac3to_wavs", "eac3to.exe", surround, "o.wavs", {}},
                      ProgressCase{"eac3to_ac3", "eac3to.exe", surround, "o.ac3", {"-448", "-down6"}},
                      ProgressCase{"tranzcode_mch", "tranzcode.exe", dtswav, "o.wav", {"/mch"}},
                      ProgressCase{"mac_compress", "mac.exe", cd, "o.ape", {"-c2000"}},
                      ProgressCase{"lame", "lame.exe", cd, "o.mp3", {"-b320"}},
                      ProgressCase{"nero", "neroAacEnc.exe", cd, "o.m4a", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A run with no output file is a report and must give no progress. The second half runs a real
// conversion with progress switched off.
TEST(ToolProgressLines, ReportsCarryNoneAndTheEnvironmentCanSilenceThem) {
  for (const auto& [tool, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"eac3to.exe", {sources().wav51()}}, {"tranzcode.exe", {sources().dtswav14le(), "/im"}}}) {
    RunResult report = run_tool(tool, args);
    ASSERT_EQ(report.exit_code, 0) << report.output;
    EXPECT_TRUE(report.progress.empty()) << tool;
  }

  TempDir dir;
  ::setenv("LUMAREST_PROGRESS", "off", 1);
  // The variable is removed before the assertions below, because a failing ASSERT leaves the test
  // at once and would keep it set for later tests in the same process.
  RunResult quiet = run_tool("eac3to.exe", {sources().wav51(), dir.path("q.flac")});
  ::unsetenv("LUMAREST_PROGRESS");
  ASSERT_EQ(quiet.exit_code, 0) << quiet.output;
  // The eac3to_flac case above does the same conversion and requires progress, so an empty list
  // here shows the variable's effect.
  EXPECT_TRUE(quiet.progress.empty());
  EXPECT_EQ(quiet.output, "");
}

}  // namespace
}  // namespace toolstest
