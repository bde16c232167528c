// Failure is honest: one line, a non-zero exit and no output file.
#include <gtest/gtest.h>

#include <random>

#include "tools/source_files.h"
#include "tools/tool_harness.h"

namespace toolstest {
namespace {

enum class BadInput { Missing, Empty, TruncatedWav, WavCutOnASample, TruncatedFlac, Garbage, Text };

// Writes the wanted file into dir and returns its path, which is valid as long as dir lives. For
// Missing nothing is written and only the path comes back.
std::string make_bad_input(const TempDir& dir, BadInput kind) {
  switch (kind) {
    case BadInput::Missing:
      return dir.path("no such file.wav");
    case BadInput::Empty:
      write_file(dir.path("empty.wav"), "");
      return dir.path("empty.wav");
    case BadInput::TruncatedWav: {
      std::string wav = read_file(sources().cd_wav());
      // The header is kept as it was and still declares the full length, though half of the bytes
      // are gone.
      write_file(dir.path("cut.wav"), wav.substr(0, wav.size() / 2));
      return dir.path("cut.wav");
    }
    case BadInput::WavCutOnASample: {
      // Whole samples only: nothing but the declared length shows the cut.
      std::string wav = read_file(sources().cd_wav());
      // Skips the four-byte chunk name and the four-byte length after it, which leads to the first
      // sample.
      const size_t data = wav.find("data") + 8;
      // Integer division from left to right rounds the kept half down to whole frames of four
      // bytes: 1010 data bytes give 505, then 126 frames, then 504 bytes.
      write_file(dir.path("cut whole.wav"), wav.substr(0, data + (wav.size() - data) / 2 / 4 * 4));
      return dir.path("cut whole.wav");
    }
    case BadInput::TruncatedFlac: {
      std::string flac = read_file(sources().flac96());
      write_file(dir.path("cut.flac"), flac.substr(0, flac.size() / 2));
      return dir.path("cut.flac");
    }
    case BadInput::Garbage: {
      // The fixed seed yields the same bytes on each run, so a failure can be repeated.
      std::mt19937 rng(7);
      std::string bytes(300000, '\0');
      for (char& c : bytes) c = char(rng());
      write_file(dir.path("garbage.wav"), bytes);
      return dir.path("garbage.wav");
    }
    case BadInput::Text:
      write_file(dir.path("notes.ac3"), "just some words, nothing to hear\n");
      return dir.path("notes.ac3");
  }
  return "";
}

// Exactly one line break is required, so both silence and extra lines fail. An empty output_file
// skips the last check, for reports and for calls whose output path is an existing input.
void expect_honest_failure(const RunResult& r, const std::string& output_file) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_FALSE(r.crashed);
  EXPECT_GT(r.exit_code, 0) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  EXPECT_NE(r.output.find("error"), std::string::npos) << r.output;
  if (!output_file.empty()) {
    EXPECT_FALSE(file_exists(output_file)) << output_file;
  }
}

// A placeholder is replaced only where it is the whole argument, not where it is part of a longer
// one.
struct ToolLine {
  const char* name;
  const char* tool;
  std::vector<std::string> args;  // "IN" and "OUT" are replaced
  const char* output;             // "" for reports
};

// The eac3to lines choose their target format by the extension in the last field, which becomes
// the name of OUT.
std::vector<ToolLine> tool_lines() {
  return {
      {"report", "eac3to.exe", {"IN"}, ""},
      {"to_wav", "eac3to.exe", {"IN", "OUT", "-resampleTo48000"}, "o.wav"},
      {"to_dts", "eac3to.exe", {"IN", "OUT", "-1536", "-resampleTo48000", "-down6"}, "o.dts"},
      {"to_flac", "eac3to.exe", {"IN", "OUT"}, "o.flac"},
      {"ape", "mac.exe", {"IN", "OUT", "-c3000"}, "o.ape"},
      {"ape_decode", "mac.exe", {"IN", "OUT", "-d"}, "o.wav"},
      {"mp3", "lame.exe", {"IN", "OUT", "-b320"}, "o.mp3"},
      {"aac", "neroAacEnc.exe", {"-if", "IN", "-of", "OUT"}, "o.m4a"},
      {"dtswav_info", "tranzcode.exe", {"IN", "/im"}, ""},
      {"dtswav_decode", "tranzcode.exe", {"IN", "OUT", "/mch"}, "o.wav"},
  };
}

// Runs all seven kinds of input through all ten command lines, 70 runs in total.
TEST(ToolsFailure, BadInputsFailHonestlyInEveryTool) {
  for (BadInput kind : {BadInput::Missing, BadInput::Empty, BadInput::TruncatedWav, BadInput::WavCutOnASample,
                        BadInput::TruncatedFlac, BadInput::Garbage, BadInput::Text}) {
    for (const ToolLine& line : tool_lines()) {
      // A new folder for each pair keeps an output left by one run from being blamed on the next.
      TempDir dir;
      const std::string in = make_bad_input(dir, kind);
      const std::string out = *line.output ? dir.path(line.output) : "";
      std::vector<std::string> args;
      for (const std::string& a : line.args) args.push_back(a == "IN" ? in : a == "OUT" ? out : a);
      SCOPED_TRACE(std::string(line.name) + " on " + in);
      RunResult r = run_tool(line.tool, args, 60);
      // A truncated FLAC still has a readable header: the report may describe it.
      if (kind == BadInput::TruncatedFlac && std::string(line.name) == "report") continue;
      expect_honest_failure(r, out);
    }
  }
}

// Only the parsed format is checked; whether the report exits with an error is left open.
TEST(ToolsFailure, TruncatedFlacReportStillParses) {
  TempDir dir;
  RunResult r = run_tool("eac3to.exe", {make_bad_input(dir, BadInput::TruncatedFlac)});
  EXPECT_EQ(parse_report(r.output).format, "flac");
}

// The counterpart of a cut WAV: one written to a pipe keeps the placeholder
// length 0xFFFFFFFF, and its data runs to the end of the file.
TEST(ToolsFailure, WavOfUnknownLengthIsReadToTheEnd) {
  TempDir dir;
  std::string wav = read_file(sources().cd_wav());
  // Points at the length field itself, four bytes after the chunk name, not at the samples behind
  // it.
  const size_t data = wav.find("data") + 4;
  // The overall RIFF length at offset 4 gets the placeholder too, as a writer that cannot seek
  // back would leave both.
  wav.replace(4, 4, "\xFF\xFF\xFF\xFF", 4);
  wav.replace(data, 4, "\xFF\xFF\xFF\xFF", 4);
  const std::string piped = dir.path("piped.wav");
  write_file(piped, wav);
  const Report r = parse_report(run_tool("eac3to.exe", {piped}).output);
  EXPECT_EQ(r.format + " " + r.kbps + " " + r.khz, "wav 1411 44.1");
  ASSERT_EQ(run_tool("eac3to.exe", {piped, dir.path("o.flac")}).exit_code, 0);
  // FLAC is lossless, so the samples must equal those of the untouched source exactly; a missing
  // or extra tail would show here.
  EXPECT_EQ(decode(dir.path("o.flac")), decode(sources().cd_wav()));
}

TEST(ToolsFailure, UnwritableOutputFolders) {
  TempDir dir;
  // A regular file in place of a folder blocks the output even for root, whom permissions would
  // not stop.
  write_file(dir.path("plain file"), "x");
  for (const std::string& out : {dir.path("no folder/o.wav"), dir.path("plain file/o.wav")}) {
    expect_honest_failure(run_tool("eac3to.exe", {sources().cd_wav(), out}), out);
    expect_honest_failure(run_tool("mac.exe", {sources().cd_wav(), out + ".ape", "-c3000"}), out + ".ape");
    expect_honest_failure(run_tool("tranzcode.exe", {sources().dtswav14le(), out, "/mch"}), out);
  }
}

TEST(ToolsFailure, UnsupportedOptionsAndOutputTypes) {
  TempDir dir;
  const std::string cd = sources().cd_wav();
  struct Case {
    const char* tool;
    std::vector<std::string> args;
    // The path that must not exist after the failed call; for the call with two outputs only the
    // first is checked.
    std::string output;
  };
  const std::vector<Case> cases = {
      {"eac3to.exe", {cd, dir.path("a.wav"), "-turbo"}, dir.path("a.wav")},
      {"eac3to.exe", {cd, dir.path("a.ogg")}, dir.path("a.ogg")},
      {"eac3to.exe", {cd, dir.path("a.wav"), dir.path("b.wav")}, dir.path("a.wav")},
      {"mac.exe", {cd, dir.path("a.ape"), "-c9000"}, dir.path("a.ape")},
      {"mac.exe", {sources().wav51(), dir.path("b.ape"), "-c3000"}, dir.path("b.ape")},  // APE is stereo at most
      {"lame.exe", {cd, dir.path("a.mp3"), "-b999"}, dir.path("a.mp3")},
      {"lame.exe", {cd, dir.path("b.mp3"), "--preset"}, dir.path("b.mp3")},
      {"neroAacEnc.exe", {"-if", cd, "-of", dir.path("a.m4a"), "-he"}, dir.path("a.m4a")},
      {"tranzcode.exe", {cd}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.args.back());
    expect_honest_failure(run_tool(c.tool, c.args), c.output);
  }
}

TEST(ToolsFailure, OutputNeverOverwritesItsInput) {
  TempDir dir;
  const std::string copy = dir.path("a.wav");
  write_file(copy, read_file(sources().cd_wav()));
  // The output path is the input itself and has to remain, so the check for a missing file is left
  // out and the contents are compared instead.
  expect_honest_failure(run_tool("eac3to.exe", {copy, copy}), "");
  EXPECT_EQ(read_file(copy), read_file(sources().cd_wav()));
}

// The names hold command substitutions, quotes, a variable and a semicolon. Each must arrive as
// one literal argument, and the report on the output shows that it was created under exactly that
// name.
TEST(ToolsFailure, FileNamesAreDataNotSyntax) {
  TempDir dir;
  const std::string in = dir.path("曲 $(echo x) `y` 'q' \"d\".wav");
  write_file(in, read_file(sources().cd_wav()));
  const std::string out = dir.path("出 $HOME ;rm -f *; \"x\".dts");
  RunResult r = run_tool("eac3to.exe", {in, out, "-1536", "-resampleTo48000", "-down6"});
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(parse_report(run_tool("eac3to.exe", {out}).output).kbps, "1510");
  EXPECT_TRUE(file_exists(in));
}

}  // namespace
}  // namespace toolstest
