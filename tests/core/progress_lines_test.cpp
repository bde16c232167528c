/*
 * Runs tool output through ProgressLineFilter and checks two results together: the text left for
 * the parsers and the percentages given to the listener. A table of cases goes through filter(),
 * which cuts the output into pieces, feeds them in order and then calls finish() for what is still
 * open. Each call builds its own filter object, so no half-read line passes from one case to the
 * next.
 */
#include "core/progress_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lum {
namespace {

struct Case {
  const char* name;
  std::string output;  // what the tool wrote
  std::string kept;    // what the parsers must see
  std::vector<int> percents;
};

// The case with zero bytes gives std::string its lengths, 16 and 5, because a plain literal would
// end at the first zero.
const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"only progress", "progress 0\nprogress 37\nprogress 100\n", "", {0, 37, 100}},
      {"between report lines", "FileType: WAV\r\nprogress 5\nChannels: 2\r\n",
       "FileType: WAV\r\nChannels: 2\r\n", {5}},
      {"carriage return before the newline", "progress 12\r\nok\n", "ok\n", {12}},
      {"error line after progress", "progress 40\neac3to: error: bad input\n",
       "eac3to: error: bad input\n", {40}},
      {"over a hundred", "progress 101\n", "progress 101\n", {}},
      {"four digits", "progress 1000\n", "progress 1000\n", {}},
      {"no number", "progress \nprogress\n", "progress \nprogress\n", {}},
      {"something after the number", "progress 12x\nprogress 12 \n", "progress 12x\nprogress 12 \n", {}},
      {"a longer word", "progressive 3\n", "progressive 3\n", {}},
      {"not at a line start", "in progress 3\nxprogress 4\n", "in progress 3\nxprogress 4\n", {}},
      {"unfinished at the end", "done\nprogress 7", "done\nprogress 7", {}},
      {"empty lines and zero bytes", std::string("\n\nprogress 9\n\0p\n", 16), std::string("\n\n\0p\n", 5), {9}},
      {"text without a newline at the end", "WAV, 2.0 channels", "WAV, 2.0 channels", {}},
  };
  return c;
}

// `piece` must be above zero, or the loop would never move on. Empty output skips the loop and
// reaches finish() alone.
std::pair<std::string, std::vector<int>> filter(const std::string& output, size_t piece) {
  ProgressLineFilter f;
  std::string kept;
  std::vector<int> percents;
  for (size_t at = 0; at < output.size(); at += piece)
    f.feed(output.data() + at, std::min(piece, output.size() - at), &kept,
           [&](int p) { percents.push_back(p); });
  // After finish() an unfinished "progress 7" must stand in the text, with no percentage reported.
  f.finish(&kept);
  return {kept, percents};
}

TEST(ProgressLineFilter, TakesOutWholeProgressLinesHoweverTheOutputArrives) {
  // All at once, byte by byte, and in pieces that cut lines at odd places.
  for (const Case& c : cases())
    for (size_t piece : {size_t(4096), size_t(1), size_t(3), size_t(7)}) {
      // In pieces of 7 the first case arrives as "progres", "s 0\npro" and so on, so lines must be
      // recognised across calls.
      auto [kept, percents] = filter(c.output, piece);
      EXPECT_EQ(kept, c.kept) << c.name << ", pieces of " << piece;
      EXPECT_EQ(percents, c.percents) << c.name << ", pieces of " << piece;
    }
}

TEST(ProgressLineFilter, WithoutCaptureOnlyTheListenerHearsAnything) {
  ProgressLineFilter f;
  std::vector<int> percents;
  const std::string out = "report\nprogress 50\n";
  f.feed(out.data(), out.size(), nullptr, [&](int p) { percents.push_back(p); });
  f.finish(nullptr);
  EXPECT_EQ(percents, std::vector<int>{50});
}

}  // namespace
}  // namespace lum
