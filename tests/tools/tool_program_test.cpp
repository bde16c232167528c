// The tools are one program that does the job of the name it is started
// under.
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/build_tree.h"
#include "tools/source_files.h"
#include "tools/tool_harness.h"

namespace toolstest {
namespace {

std::string program() { return lum::testing::tools_dir() + "/lumarest-tools"; }

TEST(ToolProgram, TheNameItIsStartedUnderChoosesTheTool) {
  TempDir dir;
  const std::string expected = run_tool("eac3to.exe", {sources().cd_wav()}).output;
  ASSERT_NE(expected.find("WAV, 2.0 channels"), std::string::npos) << expected;

  struct Case {
    const char* what;
    std::string link;                // a link to the program by this name, if any
    std::vector<std::string> argv;   // argv[0] is the path run
  };
  const Case cases[] = {
      {"another spelling of a name", dir.path("EAC3TO.EXE"), {dir.path("EAC3TO.EXE"), sources().cd_wav()}},
      {"the tool named after the program", "", {program(), "eac3to.exe", sources().cd_wav()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.link.empty()) {
      ASSERT_EQ(::symlink(program().c_str(), c.link.c_str()), 0);
    }
    RunResult r = run(c.argv);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.output, expected);
  }
}

TEST(ToolProgram, AnUnknownNameFailsWithTheNamesItKnows) {
  TempDir dir;
  const std::string other = dir.path("ffmpeg");
  ASSERT_EQ(::symlink(program().c_str(), other.c_str()), 0);
  for (const auto& argv : std::vector<std::vector<std::string>>{
           {program()}, {program(), "ffmpeg", sources().cd_wav()}, {other, sources().cd_wav()}}) {
    RunResult r = run(argv);
    EXPECT_EQ(r.exit_code, 1) << argv.back();
    EXPECT_NE(r.output.find("lumarest-tools: error: run as one of: eac3to.exe tranzcode.exe"), std::string::npos)
        << r.output;
  }
}

}  // namespace
}  // namespace toolstest
