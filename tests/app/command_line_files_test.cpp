/*
 * Checks how program arguments become file paths, with one table row for each rule. A row's
 * arguments go behind a program name and are passed with a current folder, and the whole resulting
 * list is compared.
 */
#include "app/command_line_files.h"

#include <gtest/gtest.h>

#include "core/encoding.h"

namespace lum {
namespace {

using Names = std::vector<std::string>;

TEST(CommandLineFiles, EachArgumentIsAPathMadeAbsoluteAgainstTheCurrentFolder) {
  struct Case {
    const char* what;
    std::vector<const char*> args;  // after the program's name
    std::string cwd;
    Names expected;
  };
  // Kept in a named string because the table row stores just a pointer to its characters.
  const std::string non_utf8 = "/music/\xB6\xFE.wav";  // GBK bytes, as a file name on disk
  const Case cases[] = {
      {"none", {}, "/home/u", {}},
      {"absolute, as given", {"/music/曲目 一.flac"}, "/home/u", {G("/music/曲目 一.flac")}},
      {"relative", {"a.wav", "sub/b.dts"}, "/home/u", {"/home/u/a.wav", "/home/u/sub/b.dts"}},
      {"relative to the root folder", {"a.wav"}, "/", {"/a.wav"}},
      {"up and here steps resolved", {"../music/./b.flac"}, "/home/u/", {"/home/music/b.flac"}},
      {"shell and option look-alikes are names", {"$(rm -rf ~).wav", "--help", "-x.mp3"}, "/w",
       {"/w/$(rm -rf ~).wav", "/w/--help", "/w/-x.mp3"}},
      {"empty names left out", {"", "/m/x.ac3"}, "/w", {"/m/x.ac3"}},
      {"bytes that are not UTF-8 kept", {non_utf8.c_str()}, "/w", {utf8_to_gbk(non_utf8)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first entry is the program's name and must be skipped, so a row without arguments passes
    // a count of 1 and expects an empty list. No null pointer closes the array; the count alone
    // bounds it.
    std::vector<const char*> argv = {"lumarest"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(command_line_files(static_cast<int>(argv.size()), argv.data(), c.cwd), c.expected);
  }
}

}  // namespace
}  // namespace lum
