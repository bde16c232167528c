/*
 * Covers splitting a path into its parts and turning a file path into a track title. The path
 * tests fix the odd corners, such as names without a dot or a folder. The title tests follow a
 * name through removal of characters unfit for file names, conversion from traditional to
 * simplified Chinese and the optional tidying. Bytes that are not text and trail bytes that look
 * like separators must come through unchanged.
 */
#include "core/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/encoding.h"
#include "core/track_title.h"

namespace lum {
namespace {

TEST(Paths, Helpers) {
  struct Case { std::string path, file, folder, ext, base; };
  // Without a dot the extension is the whole name in lower case and the base is empty, as for
  // "/Music/Song". A dot in a folder name does not count, and a path with no folder has an empty
  // base.
  const Case cases[] = {
      {"a.wav", "a.wav", "", "wav", ""},
      {"/music/", "", "/music/", "", ""},
      {"/Music/Song.WAV", "Song.WAV", "/Music/", "wav", "Song"},
      {"/Music/Song", "Song", "/Music/", "song", ""},
      {"/Music/song.", "song.", "/Music/", "song", "song"},
      {"/Program Files/DVDlabPro2/dvdlabpro.exe", "dvdlabpro.exe", "/Program Files/DVDlabPro2/",
       "exe", "dvdlabpro"},
      {"/a.b/c", "c", "/a.b/", "c", ""},
      // Lower case comes before half width, so full-width capitals stay capitals.
      {G("/音乐/歌.ＦＬＡＣ"), G("歌.ＦＬＡＣ"), G("/音乐/"), "FLAC", G("歌")},
      {G("/音乐/歌.ｆｌａｃ"), G("歌.ｆｌａｃ"), G("/音乐/"), "flac", G("歌")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file_name_of(c.path), c.file) << c.path;
    EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
    EXPECT_EQ(extension_of(c.path), c.ext) << c.path;
    EXPECT_EQ(base_name_of(c.path), c.base) << c.path;
  }
  EXPECT_EQ(with_trailing_separator("/x"), "/x/");
  // A separator already there is not doubled.
  EXPECT_EQ(with_trailing_separator("/x/"), "/x/");
}

TEST(TrackTitle, TidyRules) {
  struct Case { std::string path; bool tidy; std::string title; };
  // Tidying drops a leading track number with its punctuation, then writes the first letter as a
  // capital and the others small, so full-width "１２ ＡＢＣ" becomes "Abc". A name made only of
  // digits, such as "2010", is kept. Simplifying and removing characters like "?" or "\" happen
  // without tidying too.
  const Case cases[] = {
      {"/x/01 My Song.flac", false, "01 My Song"},
      {"/x/01 - love story.wav", true, "Love story"},
      {G("/x/03.我的歌.wav"), true, G("我的歌")},
      {G("/x/國語歌曲.wav"), false, G("国语歌曲")},
      {G("/x/１２ ＡＢＣ.wav"), true, "Abc"},
      {"/x/2010.wav", true, "2010"},
      {"/x/abba.wav", true, "Abba"},
      {"/x/a.wav", true, "A"},
      {"/x/7.wav", true, "7"},
      {"/x/12a.wav", true, "12a"},  // the last byte is not examined
      {"/x/noext", true, ""},
      {"/x/  a?b*c<d>e|f\"g:h .wav", false, "abcdefgh"},
      {"/x/a\\b.wav", false, "ab"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(track_title_from_path(c.path, c.tidy), c.title) << gbk_to_utf8(c.path);
}

TEST(TrackTitle, BytesThatAreNotTextAreKeptAndTheRestSimplified) {
  struct Case { std::string path, title; };
  // Stray bytes must not stop the conversion of the text around them: in the second row both
  // halves are simplified, and FD FF stays between them.
  const Case cases[] = {
      // Bytes of the program's text that are not GB18030 at all.
      {"/x/abcdefghijklmnop\xFD  an.wav", "abcdefghijklmnop\xFD  an"},
      {G("/x/國語") + "\xFD\xFF" + G("歌曲.wav"), G("国语") + "\xFD\xFF" + G("歌曲")},
      {"/x/a\xFE b.wav", "a\xFE b"},
      // Names on disk that are not UTF-8, as the file listing carries them.
      {utf8_to_gbk("/x/\xC4\xE3\xBA\xC3 \xE5\x9C\x8B.wav"),
       utf8_to_gbk("\xC4\xE3\xBA\xC3 ") + G("国")},
      {utf8_to_gbk("/x/caf\xE9s.wav"), utf8_to_gbk("caf\xE9s")},
  };
  for (const auto& c : cases) EXPECT_EQ(track_title_from_path(c.path, false), c.title) << c.path;
}

TEST(TrackTitle, TwoByteCharactersEndingInSeparatorCodesSurvive) {
  // 0x955C and 0x817C: trail bytes equal to "\" and "|".
  std::string name = std::string("\x95\x5C") + "\x81\x7C";
  // Treating the bytes 5C and 7C as characters of their own would remove half of each character
  // here.
  EXPECT_EQ(track_title_from_path("/x/" + name + ".wav", false), name);
  EXPECT_EQ(file_name_of("/x/" + name), name);
}

TEST(TrackTitleDeathTest, AConversionFileInTheCurrentFolderIsNotRead) {
  // A fresh process, so the converter is opened after the change of folder.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 0 means the title was simplified, 1 that it was not, as when the planted file is
  // used, and 2 that the folder could not be set up. Ending with _Exit skips destructors and exit
  // handlers, so only the code reports the result.
  EXPECT_EXIT(
      {
        char folder[] = "/tmp/lumarest_t2sXXXXXX";
        if (!::mkdtemp(folder) || ::chdir(folder) != 0) std::_Exit(2);
        // A valid configuration that leaves traditional characters alone.
        std::FILE* f = std::fopen("t2s.json", "w");
        std::fputs(R"({"name": "other", "segmentation": {"type": "mmseg",
                      "dict": {"type": "ocd2", "file": "STPhrases.ocd2"}},
                      "conversion_chain": [{"dict": {"type": "ocd2",
                      "file": "STCharacters.ocd2"}}]})",
                   f);
        std::fclose(f);
        bool simplified = track_title_from_path(G("/x/國語.wav"), false) == G("国语");
        std::remove("t2s.json");
        ::rmdir(folder);
        std::_Exit(simplified ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lum
