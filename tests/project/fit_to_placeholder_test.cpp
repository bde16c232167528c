#include "project/fit_to_placeholder.h"

#include <gtest/gtest.h>

#include "core/encoding.h"

namespace lum {
namespace {

const std::string k31(31, 'p');

std::string ascii(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += char('a' + i % 26);
  return s;
}

TEST(FitToPlaceholder, ShortTextsArePaddedWithBlanks) {
  const std::pair<std::string, std::string> cases[] = {
      {"01.abc", "01.abc" + std::string(25, ' ')},
      {"", std::string(31, ' ')},
      {ascii(31), ascii(31)},
      {G("01.晴天"), G("01.晴天") + std::string(24, ' ')},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(fit_to_placeholder(k31, text), expected) << text;
}

TEST(FitToPlaceholder, LongTextsKeepWholeCharactersAndEndInABlankUnlessFull) {
  const std::string two = G("歌");  // one two-byte character
  std::string twenty_chinese;
  for (int i = 0; i < 20; ++i) twenty_chinese += two;
  const std::pair<std::string, std::string> cases[] = {
      // 40 one-byte characters: the first 30 and a blank.
      {ascii(40), ascii(30) + " "},
      // A two-byte character at bytes 30 and 31 ends exactly at the end: kept.
      {ascii(29) + two + "xyz", ascii(29) + two},
      // One at bytes 31 and 32 would run over: dropped, a blank instead.
      {ascii(30) + two + "xyz", ascii(30) + " "},
      // Only two-byte characters: fifteen and a blank.
      {twenty_chinese, twenty_chinese.substr(0, 30) + " "},
  };
  for (const auto& [text, expected] : cases) {
    std::string got = fit_to_placeholder(k31, text);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.size(), 31u);
  }
}

}  // namespace
}  // namespace lum
