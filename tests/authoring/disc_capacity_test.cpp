// What an image needs of a disc: a DVD-5 holds it, a DVD-9 does (the image
// is made and says so), or no DVD does (no image, said before any work).
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/encoding.h"
#include "disc_fixture.h"
#include "image_readers.h"
#include "model/disc_capacity.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

namespace fs = lum::fs;
using lum::G;

TEST(DiscCapacity, SaysWhichDvdHoldsAnImage) {
  struct Case {
    uint64_t bytes;
    DiscFit fit;
    const char* says;  // empty: nothing to say
  };
  for (const Case& c : {Case{1, DiscFit::Dvd5, ""}, Case{kDvd5Bytes, DiscFit::Dvd5, ""},
                        Case{kDvd5Bytes + 1, DiscFit::Dvd9, "DVD-9"}, Case{kDvd9Bytes, DiscFit::Dvd9, "DVD-9"},
                        Case{kDvd9Bytes + 1, DiscFit::NoDvd, "没有装得下的DVD"},
                        Case{uint64_t(8.9e9), DiscFit::NoDvd, "没有装得下的DVD"}}) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(disc_fit(c.bytes), c.fit);
    const std::string text = capacity_text(c.bytes);
    if (*c.says) {
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, "");
    }
  }
  EXPECT_EQ(size_text(kDvd5Bytes), "4.38 GiB");
  EXPECT_EQ(size_text(350u << 20), "350.0 MiB");
  EXPECT_NE(capacity_text(kDvd5Bytes + 1).find("4.38 GiB"), std::string::npos);
}

// Six 1.5 GB tracks (sparse: a short tone, then a hole) are more than any
// DVD holds: both stand-ins refuse them before making anything.
TEST(DiscCapacity, AudioNoDvdHoldsIsRefusedBeforeAnyWork) {
  lum::testing::TempFolder tmp;
  const test::FixtureDisc dal = test::make_dal_disc(tmp.path(), "Dal", lum::DiscKind::AudioDvd, 6, 0.5, false);
  const test::FixtureDisc wld = test::make_wld_disc(tmp.path(), "Wld", 6);
  ASSERT_FALSE(dal.project.empty());
  ASSERT_FALSE(wld.project.empty());
  constexpr int64_t kTrackBytes = 1'500'000'000;
  for (const test::FixtureTrack& t : dal.tracks) ASSERT_TRUE(test::stretch_wav(t.audio, kTrackBytes));
  for (const test::FixtureTrack& t : wld.tracks) ASSERT_EQ(::truncate(lum::gbk_to_utf8(t.audio).c_str(), kTrackBytes), 0);
  for (const auto& [exe, disc] : {std::pair{"dvdlabpro.exe", &dal}, std::pair{"discWelderCHROMEII.exe", &wld}}) {
    SCOPED_TRACE(exe);
    const std::string image = disc->folder + "big.iso";
    const auto run = test::run_stand_in(exe, {test::q(disc->project), "--image", test::q(image)}, 120000);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("DVD-9"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("没有生成镜像"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("progress 3"), std::string::npos) << "refused before any work: " << run.err;
    EXPECT_FALSE(fs::exists(image));
    EXPECT_TRUE(test::work_left(disc->folder).empty());
  }
}

}  // namespace
}  // namespace lumauth
