/*
 * Checks how picture files are collected from a folder tree and how one is chosen for a track, by
 * name or at random. The pool is a plain list of paths whose order matters, since the name search
 * takes the first match.
 */
#include "designer/picture_pool.h"

#include <gtest/gtest.h>

#include <set>

#include "support/temp_folder.h"

namespace lum {
namespace {

using testing::TempFolder;

TEST(PicturePool, PatternsInOrderEachFileOnceWithSubfolders) {
  TempFolder tmp;
  tmp.write("b.jpg", "x");
  tmp.write("a.bmp", "x");
  tmp.write("sub/c.gif", "x");
  tmp.write("sub/deeper/d.jpge", "x");
  tmp.write("notes.txt", "x");
  tmp.write("e.png", "x");
  // The text file and the PNG match none of the patterns, which leaves four of the six files.
  // b.jpg was written first, so the result does not follow the order of creation.
  auto pool = picture_pool(tmp.path(), nullptr);
  ASSERT_EQ(pool.size(), 4u);
  EXPECT_EQ(pool[0], tmp.path() + "a.bmp");
  EXPECT_EQ(pool[1], tmp.path() + "b.jpg");
  EXPECT_EQ(pool[2], tmp.path() + "sub/c.gif");
  EXPECT_EQ(pool[3], tmp.path() + "sub/deeper/d.jpge");
  EXPECT_TRUE(picture_pool(tmp.path() + "missing/", nullptr).empty());
}

// Base names end at the last dot and are compared with case, while extensions are ignored. "01
// Song" therefore passes over "01 song.jpg" and "01 Song.cover.jpg" and takes the .bmp, which
// stands before the .jpg in the pool.
TEST(FindTrackPicture, ExactBaseNameFirstInPool) {
  std::vector<std::string> pool = {"/p/01 song.jpg",      "/p/01 Song.cover.jpg",
                                   "/p/cd1/01 Song.bmp",  "/p/cd1/01 Song.jpg",
                                   "/p/noext",            "/p/.hidden"};
  struct {
    const char* track;
    const char* want;
  } cases[] = {
      {"/m/01 Song.dts", "/p/cd1/01 Song.bmp"},
      {"/m/01 song.flac", "/p/01 song.jpg"},
      {"/m/01 Song.cover.wav", "/p/01 Song.cover.jpg"},
      {"/m/02 Song.dts", ""},
      {"/m/noext", ""},  // no dot: an empty base name matches nothing
      {"/m/.wav", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(find_track_picture(pool, c.track), c.want) << c.track;
}

TEST(PickRandomPicture, EveryEntryCanComeUpAndEmptyPoolGivesNothing) {
  EXPECT_EQ(pick_random_picture({}), "");
  std::vector<std::string> pool = {"a", "b", "c"};
  std::set<std::string> seen;
  // The loop stops once all three have come up. With even draws, the chance of missing one in 300
  // is below 10^-50.
  for (int n = 0; n < 300 && seen.size() < 3; ++n) seen.insert(pick_random_picture(pool));
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace lum
