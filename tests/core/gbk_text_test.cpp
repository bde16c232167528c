/*
 * Pins down text functions that work on GBK bytes, where the second byte of a character can equal
 * an ASCII code such as "\" or "|". Searching, splitting, replacing, trimming and case changes
 * must therefore step by whole characters. Positions count bytes from 1, and -1 means not found.
 * The Encoding tests then check that any NUL-free byte string, valid UTF-8 or not, survives the
 * way into the program's text and back.
 */
#include "core/gbk_text.h"

#include <gtest/gtest.h>

#include "core/encoding.h"

namespace lum {
namespace {

using namespace text;

// "表" is B1 ED and "\x95\x5C" is a two-byte character whose trail byte is
// the code of "\"; "\x81\x7C" ends in the code of "|".
const std::string kTrailBackslash = "\x95\x5C";
const std::string kTrailBar = "\x81\x7C";

TEST(GbkText, FindMatchesOnlyAtCharacterStarts) {
  struct Case { std::string hay, needle; int first, last; };
  // Each Chinese character takes two bytes, so the third one in the last row starts at 5. An empty
  // needle is found at 1 in both directions.
  const Case cases[] = {
      {"abcabc", "bc", 2, 5},
      {"abc", "x", -1, -1},
      {"abc", "", 1, 1},
      {"", "a", -1, -1},
      {"a" + kTrailBackslash + "\\b", "\\", 4, 4},  // the trail byte at 3 is skipped
      {kTrailBar + "|" + kTrailBar, "|", 3, 3},
      {G("中文中"), G("中"), 1, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find(c.hay, c.needle), c.first) << c.hay << " / " << c.needle;
    EXPECT_EQ(find_last(c.hay, c.needle), c.last) << c.hay << " / " << c.needle;
  }
  // The search starts at position 2, which passes over the "a" at 1, but the result still counts
  // from the start of the text.
  EXPECT_EQ(find("abcabc", "a", 2), 4);
}

TEST(GbkText, LeftRightMid) {
  EXPECT_EQ(left("abcdef", 2), "ab");
  EXPECT_EQ(left("abc", 0), "");
  EXPECT_EQ(left("abc", -3), "");
  EXPECT_EQ(left("abc", 10), "abc");
  EXPECT_EQ(right("abcdef", 2), "ef");
  EXPECT_EQ(right("abc", 0), "");
  EXPECT_EQ(right("abc", 9), "abc");
  // Mid starts from position 1: a start of 0 or beyond the end gives nothing, while a count that
  // is too long is cut at the end.
  EXPECT_EQ(mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(mid("abcdef", 5, 10), "ef");
  EXPECT_EQ(mid("abc", 0, 2), "");
  EXPECT_EQ(mid("abc", 4, 1), "");
  EXPECT_EQ(mid("abc", 1, 0), "");
}

TEST(GbkText, SplitKeepsLeadingAndInnerEmptiesButNoTrailingOne) {
  using V = std::vector<std::string>;
  EXPECT_EQ(split("a,b,c", ","), (V{"a", "b", "c"}));
  // The empty pieces before the first comma and between the two inner ones stay; the one after the
  // last comma is dropped.
  EXPECT_EQ(split(",a,,b,", ","), (V{"", "a", "", "b"}));
  EXPECT_EQ(split("", ","), V{});
  EXPECT_EQ(split("abc", ","), V{"abc"});
  EXPECT_EQ(split("a\r\nb\r\n", "\r\n"), (V{"a", "b"}));
  EXPECT_EQ(split("x" + kTrailBackslash + "y\\z", "\\"), (V{"x" + kTrailBackslash + "y", "z"}));
}

TEST(GbkText, ReplaceAtCharacterStarts) {
  EXPECT_EQ(replace_all("aXbXc", "X", "--"), "a--b--c");
  EXPECT_EQ(replace_all("abc", "", "z"), "abc");
  // Matches are taken from the left and do not overlap: the first "aa" becomes "b" and the last
  // "a" has no partner, giving "ba".
  EXPECT_EQ(replace_all("aaa", "aa", "b"), "ba");
  EXPECT_EQ(remove_all(kTrailBar + "|", "|"), kTrailBar);
  EXPECT_EQ(remove_all("Plugins/x/Plugins/", "Plugins/"), "x/");
}

TEST(GbkText, TrimRemovesAsciiAndFullWidthBlanksOnly) {
  const std::string fw = "\xA1\xA1";
  EXPECT_EQ(trim("  a b  "), "a b");
  EXPECT_EQ(trim(fw + " a" + fw), "a");
  // Tabs are not blanks for trim.
  EXPECT_EQ(trim("\ta\t"), "\ta\t");
  EXPECT_EQ(trim("   "), "");
  // A character whose trail byte is A1 next to a blank is not cut in half.
  EXPECT_EQ(trim("\xB0\xA1\xA1"), "\xB0\xA1\xA1");
  // Unlike trim, this also takes out the blanks inside the text.
  EXPECT_EQ(remove_blanks("4 4." + fw + "1 k"), "44.1k");
}

TEST(GbkText, CaseAndHalfWidth) {
  EXPECT_EQ(to_lower("AbC" + G("中")), "abc" + G("中"));
  EXPECT_EQ(to_upper("abc"), "ABC");
  // A two-byte character whose trail byte is a letter code stays as it is.
  EXPECT_EQ(to_lower("\x81\x41"), "\x81\x41");
  EXPECT_EQ(to_half_width(G("１２ ＡＢＣ")), "12 ABC");
  // Beyond the letters and digits, the full-width space and tilde become ASCII and both stars
  // become "*"; Chinese characters stay.
  EXPECT_EQ(to_half_width(G("　～☆★中")), " ~**" + G("中"));
}

TEST(GbkText, NumbersAndRounding) {
  EXPECT_EQ(number_text(3.5), "3.5");
  EXPECT_EQ(number_text(3.0), "3");
  EXPECT_EQ(number_text(1.0 / 3.0), "0.3333333333333");
  EXPECT_EQ(number_text(42LL), "42");
  // The double nearest 1.005 lies slightly below it, so scaling by 100 and rounding plainly would
  // give 1.00.
  EXPECT_DOUBLE_EQ(round_to(1.005, 2), 1.01);
  // Halves go away from zero, so -2.5 becomes -3 and not -2.
  EXPECT_DOUBLE_EQ(round_to(-2.5, 0), -3);
  EXPECT_DOUBLE_EQ(round_to(35.2666, 2), 35.27);
}

TEST(GbkText, LeadingNumber) {
  struct Case { const char* s; double v; };
  // The longest numeric start counts and the rest is ignored: "-3e2x" is -300, and "1e" is 1
  // because no digits follow the e. Unlike strtod, leading blanks and hexadecimal are not
  // accepted.
  const Case cases[] = {{"2.0", 2}, {"5.1", 5.1}, {"", 0}, {"44.1", 44.1}, {"48khz", 48},
                        {"-3e2x", -300}, {"abc", 0}, {".5", 0.5}, {"7.", 7}, {"1e", 1},
                        {"0x10", 0}, {" 5", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(leading_number(c.s), c.v) << c.s;
}

TEST(Encoding, RoundTripsChineseAndKeepsInvalidBytes) {
  std::string gbk = G("國語歌曲");
  EXPECT_EQ(gbk.size(), 8u);
  EXPECT_EQ(gbk_to_utf8(gbk), "國語歌曲");
  EXPECT_EQ(from_qstring(to_qstring(gbk)), gbk);
  // Characters outside GBK survive through GB18030's four-byte forms.
  EXPECT_EQ(gbk_to_utf8(utf8_to_gbk("\xF0\x9F\x8E\xB5 €")), "\xF0\x9F\x8E\xB5 €");
}

TEST(Encoding, EveryByteStringComesBackUnchangedThroughTheProgramsText) {
  std::string random;
  // The fixed seed makes the same 4096 bytes on each run, and the unsigned overflow wraps by
  // definition. Zero bytes become 'x'.
  uint32_t seed = 12345;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 1103515245u + 12345u;
    random += static_cast<char>((seed >> 16) & 0xFF ? (seed >> 16) & 0xFF : 'x');
  }
  const std::string names[] = {
      "\xC4\xE3\xBA\xC3.wav",            // GBK bytes of a Chinese name
      "caf\xE9s.wav",                       // Latin-1
      "abcdefghijklmnop\xFD  an.wav",
      "\xEE\x80\x80 \xEE\x81\xBF.wav",  // the reserved characters themselves
      "\xED\xA0\x80\xC0\xAF\xF4\x90\x80\x80",  // surrogate, overlong, past U+10FFFF
      "\xE4\xBD",                          // cut short
      "我的 歌 \xF0\x9F\x8E\xB5.wav",
      random,
  };
  for (const auto& name : names) {
    const std::string text = utf8_to_gbk(name);
    EXPECT_EQ(gbk_to_utf8(text), name) << name.substr(0, 40);
    EXPECT_EQ(from_qstring(to_qstring(text)), text) << name.substr(0, 40);
  }
  // Valid names are the characters they spell.
  EXPECT_EQ(utf8_to_gbk("我的 歌.wav"), G("我的 歌.wav"));
  EXPECT_EQ(to_qstring(utf8_to_gbk("caf\xC3\xA9.wav")), QString::fromUtf8("café.wav"));
  // Three ASCII bytes plus two for the stray E9 make 5.
  EXPECT_EQ(utf8_to_gbk("caf\xE9").size(), 5u);  // an odd byte is one two-byte character
}

TEST(Encoding, Utf8CharacterLengths) {
  struct Case {
    std::string s;
    size_t length;
  };
  // A length of 0 marks an invalid start: a lone lead byte, an overlong form, a surrogate, a cut
  // sequence, a value past U+10FFFF, or a second byte (28) that is no continuation.
  const Case cases[] = {{"a", 1},        {"\xC3\xA9", 2}, {"\xE4\xBD\xA0", 3},
                        {"\xF0\x9F\x8E\xB5", 4}, {"\xE9", 0}, {"\xC0\xAF", 0},
                        {"\xED\xA0\x80", 0},  {"\xE4\xBD", 0},  {"\xF4\x90\x80\x80", 0},
                        {"\xC3\x28", 0}};
  for (const auto& c : cases) EXPECT_EQ(utf8_char_length(c.s, 0), c.length) << c.s;
}

}  // namespace
}  // namespace lum
