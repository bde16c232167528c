/*
 * Runs real programs and small shell scripts through ToolRunner and checks the captured text, how
 * the tool ended and how long the call took. run() gives the text alone, while execute() adds the
 * ToolEnd that tells a silent tool from a missing one. Tests that act during a run queue a QTimer
 * first, since the call returns only when the run is over and delivers timer events while it
 * waits. Several tests use the same runner again afterwards, to show that an earlier run does not
 * spoil the next.
 */
#include "core/tool_runner.h"

#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>
#include <gtest/gtest.h>

#include "core/encoding.h"
#include "support/process_state.h"

namespace lum {
namespace {

class ToolRunnerTest : public ::testing::Test {
 protected:
  // A small executable script of the test's own, run directly as a tool.
  std::string script(const std::string& name, const std::string& body) {
    std::string path = dir_.path().toStdString() + "/" + name;
    // The temporary stream is closed at the end of this statement, so the script is complete and
    // no longer open for writing when it is made executable and started.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  std::string tmp(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }

  QTemporaryDir dir_;
  ToolRunner runner_;
};

// The arguments hold text that a shell would expand or run. printf repeats its format for each
// one, so the brackets show where an argument begins and ends, and the marker file would exist if
// one of the touch commands had been carried out.
TEST_F(ToolRunnerTest, ArgumentsArriveUnchangedAndNothingElseRuns) {
  std::string marker = tmp("ran");
  const std::vector<std::string> args = {
      "with blank", G("中文 歌.wav"), "$HOME", "`touch " + marker + "`",
      "$(touch " + marker + ")", "it's \"quoted\"", "a;b&&c|d"};
  ToolCommand cmd{"/usr/bin/printf", {"[%s]\n"}, ""};
  std::string expected;
  for (const auto& a : args) {
    cmd.files.push_back(a);
    expected += "[" + gbk_to_utf8(a) + "]\n";
  }
  EXPECT_EQ(runner_.run(cmd, true), expected);
  EXPECT_FALSE(::access(marker.c_str(), F_OK) == 0);
}

TEST_F(ToolRunnerTest, OutputLargerThanThePipeArrivesWholeAndInOrder) {
  // About 1.29 MB, far beyond the usual 64 KiB of a Linux pipe, so run() must read while the tool
  // is still writing.
  std::string out = runner_.run({"/usr/bin/seq", {}, " 1 200000"}, true);
  std::string expected;
  for (int i = 1; i <= 200000; ++i) expected += std::to_string(i) + "\n";
  EXPECT_EQ(out, expected);
}

TEST_F(ToolRunnerTest, StandardErrorAndOutputShareOnePipeInOrder) {
  std::string tool = script("both.sh", "echo one; echo two >&2; echo three");
  EXPECT_EQ(runner_.run({tool, {}, ""}, true), "one\ntwo\nthree\n");
}

TEST_F(ToolRunnerTest, ZeroByteEndsItsChunk) {
  // The doubled backslash leaves the escape to printf, which itself writes the zero byte between
  // "ab" and "cd".
  EXPECT_EQ(runner_.run({"/usr/bin/printf", {"ab\\000cd"}, ""}, true), "ab");
}

TEST_F(ToolRunnerTest, SilentToolMissingToolAndCaptureOff) {
  EXPECT_EQ(runner_.run({"/bin/true", {}, ""}, true), "");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(runner_.run({tmp("no such tool.exe"), {"x"}, " -y"}, true), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // A chatty tool never blocks on a full pipe when nobody keeps its output.
  EXPECT_EQ(runner_.run({"/usr/bin/seq", {}, " 1 3000000"}, false), "");
}

TEST_F(ToolRunnerTest, ToolThatLeavesAGrandchildHoldingThePipeStillEnds) {
  // The background sleep inherits the write end of the pipe, so end of file would come only after
  // 30 seconds. Finishing within 10 shows that the tool's own exit ends the run.
  std::string tool = script("bg.sh", "echo started; sleep 30 & echo done");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(runner_.run({tool, {}, ""}, true), "started\ndone\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(ToolRunnerTest, EventsRunWhileWaitingAndASecondRunIsRefused) {
  std::string tool = script("slow.sh", "echo first; sleep 0.5; echo last");
  int timer_fired = 0;
  // Starts as "unset", so the empty text checked below can only come from the refused nested
  // run().
  std::string nested = "unset";
  QTimer::singleShot(100, [&] {
    ++timer_fired;
    EXPECT_TRUE(runner_.busy());
    nested = runner_.run({"/bin/echo", {"nested"}, ""}, true);
  });
  EXPECT_EQ(runner_.run({tool, {}, ""}, true), "first\nlast\n");
  EXPECT_EQ(timer_fired, 1);
  EXPECT_EQ(nested, "");
  EXPECT_FALSE(runner_.busy());
  EXPECT_EQ(runner_.run({"/bin/echo", {"again"}, ""}, true), "again\n");
}

TEST_F(ToolRunnerTest, HowTheToolEndedIsReported) {
  struct Case {
    std::string body;
    ToolEnd end;
    bool succeeded;
  };
  const Case cases[] = {
      {"echo done", ToolEnd::exited(0), true},
      {"echo half; exit 3", ToolEnd::exited(3), false},
      {"echo half; kill -KILL $$", ToolEnd::signalled(SIGKILL), false},
      {"echo half; kill -TERM $$; sleep 5", ToolEnd::signalled(SIGTERM), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    ToolResult r = runner_.execute({script("end.sh", c.body), {}, ""}, true);
    EXPECT_EQ(r.end.describe(), c.end.describe());
    EXPECT_EQ(r.end.succeeded(), c.succeeded);
    // Skips "echo " in the script, five characters, to get the word it prints: "echo half; exit 3"
    // gives "half". Output written before a failure must be kept.
    EXPECT_EQ(r.output.substr(0, 4), c.body.substr(5, 4));
  }
  ToolResult missing = runner_.execute({tmp("no such tool.exe"), {}, ""}, true);
  EXPECT_EQ(missing.end.kind, ToolEnd::Kind::NotStarted);
  EXPECT_FALSE(missing.end.succeeded());
}

TEST_F(ToolRunnerTest, ARefusedSecondRunCountsAsNotStarted) {
  std::string tool = script("slow.sh", "sleep 0.3");
  // Filled with a success and some text, so both checks fail if the timer callback never runs.
  ToolResult nested{"x", ToolEnd::exited(0)};
  QTimer::singleShot(50, [&] { nested = runner_.execute({"/bin/true", {}, ""}, true); });
  EXPECT_TRUE(runner_.execute({tool, {}, ""}, true).end.succeeded());
  EXPECT_EQ(nested.end.kind, ToolEnd::Kind::NotStarted);
  EXPECT_EQ(nested.output, "");
}

TEST_F(ToolRunnerTest, ProgressLinesReachTheListenerAndNeverTheText) {
  std::string tool = script("progress.sh",
                            "echo report; echo 'progress 10' >&2; sleep 0.1; "
                            "echo 'progress 60' >&2; echo 'tool: error: x' >&2");
  std::vector<int> seen;
  runner_.set_progress_listener([&](int p) { seen.push_back(p); });
  for (bool capture : {true, false}) {
    seen.clear();
    EXPECT_EQ(runner_.run({tool, {}, ""}, capture), capture ? "report\ntool: error: x\n" : "");
    EXPECT_EQ(seen, (std::vector<int>{10, 60})) << "capture " << capture;
  }
}

// True once `pid` is gone or only waits to be reaped.
using testing::process_ended;

TEST_F(ToolRunnerTest, StopEndsTheToolAndWhatItStartedAtOnce) {
  const std::string pid_file = tmp("helper.pid");
  // `$!` is the process number of the background sleep, saved for the check after the stop. `wait`
  // keeps the shell itself running until then.
  std::string tool = script("long.sh", "sleep 30 & echo $! > '" + pid_file + "'; echo started; wait");
  std::chrono::steady_clock::time_point pressed;
  QTimer::singleShot(300, [&] {
    // Timed from the stop and not from the start, so the 300 ms before it do not count against the
    // limit of 500.
    pressed = std::chrono::steady_clock::now();
    runner_.request_stop();
  });
  const ToolResult stopped = runner_.execute({tool, {}, ""}, true);
  EXPECT_EQ(stopped.output, "started\n");
  EXPECT_EQ(stopped.end, ToolEnd::stopped(SIGKILL)) << "a stop is the run's result";
  EXPECT_TRUE(runner_.stop_requested()) << "and stays known until the next command";
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, std::chrono::milliseconds(500));

  pid_t helper = 0;
  std::ifstream(pid_file) >> helper;
  ASSERT_GT(helper, 0);
  // The helper is no direct child of the test, so its end is polled for, up to two seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!process_ended(helper) && std::chrono::steady_clock::now() < deadline) ::usleep(10000);
  EXPECT_TRUE(process_ended(helper)) << "the tool's own child outlived the stop";

  // With no tool running a stop ends nothing, and the next run is whole.
  runner_.clear_stop();
  runner_.request_stop();
  const ToolResult next = runner_.execute({"/bin/echo", {"next"}, ""}, true);
  EXPECT_EQ(next.output, "next\n");
  EXPECT_EQ(next.end, ToolEnd::exited(0));
}

TEST_F(ToolRunnerTest, AStoppedToolsUnfinishedOutputIsRemovedAndNoOtherFile) {
  // As a tool that cannot write unnamed files: the output goes into a hidden
  // file named by its process number until it is complete.
  const std::string out_dir = tmp("输出");
  ::mkdir(out_dir.c_str(), 0755);
  // Has the same name pattern but process number 1, which cannot be the tool's, so the clean-up
  // must leave it.
  const std::string others = out_dir + "/.lumt-1-zzzzzz.part";
  std::ofstream(others) << "another tool's";
  // `exec` turns the shell into sleep under the same process number, so the `$$` in the file name
  // is still the number of the process being stopped.
  std::string tool = script("writer.sh", "d=$(dirname \"$1\"); echo half > \"$d/.lumt-$$-abc123.part\"; "
                                         "echo started; exec sleep 30");
  QTimer::singleShot(300, [&] { runner_.request_stop(); });
  const ToolResult r = runner_.execute({tool, {utf8_to_gbk(out_dir) + G("/歌.wav")}, ""}, true);
  EXPECT_EQ(r.output, "started\n");
  EXPECT_EQ(r.end.kind, ToolEnd::Kind::Stopped);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(out_dir)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{".lumt-1-zzzzzz.part"});
}

// text() quotes the program and the files and adds the options as they stand, leading blank
// included. argv() has one entry per file, so "/m/a b.wav" stays whole, while the options are
// split at blanks into three.
TEST(ToolCommand, TextAndArgumentVector) {
  ToolCommand cmd{"/home/u/Encoder/eac3to.exe", {"/m/a b.wav", "/o/DTS(DVD)/a b.dts"},
                  " -1536 -resampleTo48000 -down6"};
  EXPECT_EQ(cmd.text(),
            "\"/home/u/Encoder/eac3to.exe\" \"/m/a b.wav\" \"/o/DTS(DVD)/a b.dts\" -1536 "
            "-resampleTo48000 -down6");
  EXPECT_EQ(cmd.runner_text(), "\"" + cmd.text() + "\"");
  EXPECT_EQ(cmd.argv(), (std::vector<std::string>{"/home/u/Encoder/eac3to.exe", "/m/a b.wav",
                                                  "/o/DTS(DVD)/a b.dts", "-1536",
                                                  "-resampleTo48000", "-down6"}));
  ToolCommand probe{"/e/eac3to.exe", {G("/m/歌.wav")}, ""};
  EXPECT_EQ(probe.text(), "\"/e/eac3to.exe\" \"" + G("/m/歌.wav") + "\"");
  // The text keeps the GBK bytes, while the argument vector has them converted to UTF-8.
  EXPECT_EQ(probe.argv()[1], "/m/歌.wav");
}

}  // namespace
}  // namespace lum
