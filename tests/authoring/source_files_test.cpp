// The files an image is made of: never written over, and never changed
// while they are read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "core/encoding.h"
#include "core/paths.h"
#include "disc_fixture.h"
#include "image_readers.h"
#include "model/authoring_disc.h"
#include "model/disc_image.h"
#include "model/dvd_audio_image.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

using lum::DiscKind;
using lum::G;
namespace fs = lum::fs;
using test::FixtureDisc;
using test::q;

std::string native(const std::string& gbk) { return lum::gbk_to_utf8(gbk); }

struct StandIn {
  const char* exe;
  lum::ProjectFamily family;
  ImageResult (*make)(const AuthoringDisc&, const ImageRun&);
  std::function<FixtureDisc(const std::string& parent)> disc;
};

std::vector<StandIn> both_stand_ins() {
  return {{"dvdlabpro.exe", lum::ProjectFamily::DvdLab, make_dvd_video_image,
           [](const std::string& parent) { return test::make_dal_disc(parent, "Dal", DiscKind::Ac3AudioDvd, 2, 1.0); }},
          {"discWelderCHROMEII.exe", lum::ProjectFamily::DiscWelder, make_dvd_audio_image,
           [](const std::string& parent) { return test::make_wld_disc(parent, "Wld", 2, 1.0); }}};
}

// --image naming the project or a file it names, by any name or link, is
// refused before anything is written; the file stays as it was.
TEST(ImagePath, TheProjectAndItsFilesAreNeverWrittenOver) {
  lum::testing::TempFolder tmp;
  for (const StandIn& s : both_stand_ins()) {
    SCOPED_TRACE(s.exe);
    const FixtureDisc disc = s.disc(tmp.path() + s.exe + "/");
    ASSERT_FALSE(disc.project.empty());
    struct Case {
      const char* what;
      std::string target;  // the file that must stay
      std::string image;   // what --image names
      const char* says;
    };
    const std::string link = disc.folder + "link.iso";
    const std::string hard = tmp.path() + s.exe + "-hard.iso";
    ASSERT_EQ(::symlink(native(disc.tracks[1].picture).c_str(), native(link).c_str()), 0);
    ASSERT_EQ(::link(native(disc.tracks[0].audio).c_str(), native(hard).c_str()), 0);
    const std::vector<Case> cases = {
        {"the project", disc.project, disc.project, "工程文件本身"},
        {"a track", disc.tracks[1].audio, disc.tracks[1].audio, "工程用到的文件"},
        {"a link to a picture", disc.tracks[1].picture, link, "工程用到的文件"},
        {"another name of a track", disc.tracks[0].audio, hard, "工程用到的文件"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const std::string before = fs::read_file(c.target, 1 << 26).value_or("");
      const auto run = test::run_stand_in(s.exe, {q(disc.project), "--image", q(c.image)}, 60000);
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(native(c.image)), std::string::npos) << run.err;
      EXPECT_TRUE(fs::read_file(c.target, 1 << 26).value_or("") == before);
      EXPECT_TRUE(test::work_left(lum::folder_of(c.image)).empty());
    }
  }
}

// A source rewritten or cut while the image is made (a track cut while its
// title is written, the cover replaced while the stills are coded) gives
// no image, and the file is named.
TEST(SourceChanges, AFileChangedWhileImagedIsRefusedByName) {
  lum::testing::TempFolder tmp;
  for (const StandIn& s : both_stand_ins()) {
    SCOPED_TRACE(s.exe);
    const FixtureDisc disc = s.disc(tmp.path() + s.exe + "/");
    ASSERT_FALSE(disc.project.empty());
    OpenResult opened = open_authoring_disc(disc.project, s.family);
    ASSERT_TRUE(opened.disc) << opened.error;
    const std::string changed =
        s.family == lum::ProjectFamily::DvdLab ? disc.tracks[1].audio : opened.disc->cover;
    ImageRun run;
    run.image = tmp.path() + s.exe + ".iso";
    bool done = false;
    run.progress = [&](double f, const std::string&) {
      if (done || f <= 0.02) return;
      done = true;
      if (changed == disc.tracks[1].audio) {
        ASSERT_EQ(::truncate(native(changed).c_str(), fs::size_of(changed) / 2), 0);
      } else {
        ASSERT_TRUE(test::test_picture(9).save(q(changed), "JPEG", 80));
      }
    };
    const ImageResult r = s.make(*opened.disc, run);
    EXPECT_TRUE(done);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("被改动"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(native(changed)), std::string::npos) << r.error;
    EXPECT_FALSE(fs::exists(run.image));
    EXPECT_TRUE(test::work_left(tmp.path()).empty());
  }
}

}  // namespace
}  // namespace lumauth
