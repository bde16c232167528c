/*
 * Checks the table of conversion targets as plain data, without running a tool. One test walks the
 * target numbers and ties each target's index, folder, file name and progress text together. The
 * other hands made-up stream details to already_in_form and compares its verdict for pairs of
 * inputs that mostly differ in one detail.
 */
#include "convert/conversion_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "core/encoding.h"
#include "core/output_tree.h"

namespace lum {
namespace {

// Each target writes into a folder of its own among those the output folder
// is made with, in the box's order, and names its tracks there.
TEST(ConversionTargets, EachWritesIntoItsOwnOutputFolder) {
  std::set<std::string> folders;
  for (int i = 1; i <= kTargetCount; ++i) {
    const ConversionTarget& t = conversion_target(i);
    EXPECT_EQ(t.index(), i);
    // insert() reports false for a folder already in the set, so two targets sharing a folder fail
    // here.
    EXPECT_TRUE(folders.insert(t.subfolder).second) << t.item;
    EXPECT_NE(std::find(output_tree::kAll.begin(), output_tree::kAll.end(), std::string_view(t.subfolder)),
              output_tree::kAll.end())
        << t.item;
    EXPECT_EQ(t.output_file("/o/", "曲"), "/o/" + G(t.subfolder) + "曲." + t.extension);
    EXPECT_EQ(t.progress_text().substr(0, G("：正在转换为").size()), G("：正在转换为"));
  }
}

TEST(ConversionTargets, AlreadyInForm) {
  // The bit rates follow from the other fields: 44.1 x 16 x 2 is 1411, 48 x 16 x 2 is 1536 and 96
  // x 24 x 6 is 13824.
  const StreamInfo cd{"wav", "2.0", "0:00:01", "16", "1411", "44.1"};
  const StreamInfo wav48{"wav", "2.0", "0:00:01", "16", "1536", "48"};
  const StreamInfo wav96{"wav", "5.1", "0:00:01", "24", "13824", "96"};
  const StreamInfo dts{"dts", "5.1", "0:00:01", "", "1510", "48"};
  const StreamInfo dts1509{"dts", "5.1", "0:00:01", "", "1509", "48"};
  const StreamInfo ac3{"ac3", "5.1", "0:00:01", "", "448", "48"};
  const StreamInfo ac3_384{"ac3", "5.1", "0:00:01", "", "384", "48"};
  const StreamInfo none{};
  // info is a reference, so the StreamInfo objects above must outlive this table. Near misses mark
  // the limits: 1510 passes for target 2 but 1509 does not, and "MP3" fails where "mp3" passes.
  struct {
    int target;
    const StreamInfo& info;
    bool dtswav;
    const char* column;
    bool want;
  } cases[] = {
      {1, cd, true, "dts", true},       {1, cd, false, "wav", false},
      {2, dts, false, "dts", true},     {2, dts1509, false, "dts", false},
      {3, none, false, "mlp", true},    {3, none, false, "wav", false},
      {4, cd, false, "wav", true},      {4, wav48, false, "wav", false},
      {4, wav96, false, "wav", false},  {5, wav48, false, "wav", true},
      {5, wav96, false, "wav", true},   {5, cd, false, "wav", false},
      {6, ac3, false, "ac3", true},     {6, ac3_384, false, "ac3", false},
      {7, none, false, "ape", true},    {8, none, false, "mp3", true},
      {8, none, false, "MP3", false},   {9, none, false, "flac", true},
      {10, none, false, "aac", true},   {10, none, false, "m4a", true},
      {11, none, false, "pcm", true},   {9, none, false, "wav", false},
  };
  for (const auto& c : cases) {
    std::string column = c.column;
    EXPECT_EQ(conversion_target(c.target).already_in_form(TrackForm{c.info, c.dtswav, column}),
              c.want)
        << c.target << " " << c.column;
  }
}

}  // namespace
}  // namespace lum
