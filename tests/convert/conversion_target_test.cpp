#include "convert/conversion_target.h"

#include <gtest/gtest.h>

#include "core/encoding.h"

namespace lum {
namespace {

TEST(ConversionTargets, FoldersExtensionsAndProgressTexts) {
  struct {
    const char* subfolder;
    const char* extension;
    const char* progress;
  } want[kTargetCount] = {
      {"DTS(CD)/", "wav", "：正在转换为DTS CD格式，请耐心等候……"},
      {"DTS(DVD)/", "dts", "：正在转换为DTS DVD格式，请耐心等候……"},
      {"MLP(DVD-Audio)/", "mlp", "：正在转换为MLP格式，请耐心等候……"},
      {"WAV(CD)/", "wav", "：正在转换为立体声WAV（CD）格式，请耐心等候……"},
      {"WAV(DVD)/", "wav", "：正在转换为WAV（DVD）格式，请耐心等候……"},
      {"AC3(DVD)/", "ac3", "：正在转换为AC3格式，请耐心等候……"},
      {"APE/", "ape", "：正在转换为APE格式，请耐心等候……"},
      {"MP3/", "mp3", "：正在转换为MP3格式，请耐心等候……"},
      {"FLAC/", "flac", "：正在转换为FLAC格式，请耐心等候……"},
      {"M4A/", "m4a", "：正在转换为AAC格式，请耐心等候……"},
      {"PCM/", "pcm", "：正在转换为PCM格式，请耐心等候……"},
  };
  for (int i = 1; i <= kTargetCount; ++i) {
    const auto& t = conversion_target(i);
    EXPECT_EQ(t.index(), i);
    EXPECT_STREQ(t.subfolder, want[i - 1].subfolder);
    EXPECT_STREQ(t.extension, want[i - 1].extension);
    EXPECT_EQ(t.progress_text(), G(want[i - 1].progress));
  }
}

TEST(ConversionTargets, AlreadyInForm) {
  const StreamInfo cd{"wav", "2.0", "0:00:01", "16", "1411", "44.1"};
  const StreamInfo wav48{"wav", "2.0", "0:00:01", "16", "1536", "48"};
  const StreamInfo wav96{"wav", "5.1", "0:00:01", "24", "13824", "96"};
  const StreamInfo dts{"dts", "5.1", "0:00:01", "", "1510", "48"};
  const StreamInfo dts1509{"dts", "5.1", "0:00:01", "", "1509", "48"};
  const StreamInfo ac3{"ac3", "5.1", "0:00:01", "", "448", "48"};
  const StreamInfo ac3_384{"ac3", "5.1", "0:00:01", "", "384", "48"};
  const StreamInfo none{};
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
