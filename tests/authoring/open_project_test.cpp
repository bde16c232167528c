// Opening projects: good ones wherever the disc folder lies, bad ones with a
// message that names the file, never a crash.
#include <gtest/gtest.h>

#include <functional>

#include "disc_fixture.h"
#include "model/authoring_disc.h"
#include "model/disc_image.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

using lum::G;
using lum::ProjectFamily;
namespace fs = lum::fs;

struct OpenProject : ::testing::Test {
  // Members initialise in the order they are declared: the parent path is built from this folder
  // and the disc from that path, so moving this line down would use it before it exists.
  lum::testing::TempFolder tmp;
  // Blanks, quotes, a dollar sign and Chinese in the folder and disc names.
  std::string parent = tmp.path() + G("我的 \"光盘\" $HOME '1'/");
  test::FixtureDisc disc =
      test::make_dal_disc(parent, G("环绕 \"声\" 碟"), lum::DiscKind::Ac3AudioDvd, 3, 0.3);
};

TEST_F(OpenProject, FindsEveryFileOfADiscInAnOddlyNamedFolder) {
  ASSERT_FALSE(disc.project.empty());
  OpenResult r = open_authoring_disc(disc.project, ProjectFamily::DvdLab);
  ASSERT_TRUE(r.disc) << r.error;
  // Refers into r, so r has to stay alive for as long as d is used.
  const AuthoringDisc& d = *r.disc;
  EXPECT_EQ(d.kind, lum::DiscKind::Ac3AudioDvd);
  EXPECT_EQ(d.disc_name, G("环绕 \"声\" 碟"));
  EXPECT_EQ(d.cover, disc.folder + G("图片/封面.jpg"));
  ASSERT_EQ(d.tracks.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(d.tracks[i].audio, disc.tracks[i].audio);
    EXPECT_EQ(d.tracks[i].picture, disc.tracks[i].picture);
    EXPECT_EQ(d.tracks[i].label, disc.tracks[i].title);
  }
  EXPECT_TRUE(image_problems(d).empty());
  EXPECT_EQ(default_image_path(d), disc.folder + G("环绕 \"声\" 碟") + ".iso");
}

TEST_F(OpenProject, AMovedDiscFolderFindsItsFilesBesideTheProject) {
  const std::string moved = tmp.path() + G("搬走/");
  // Paths are held in GBK while the system call gets UTF-8, hence both conversions. After the
  // rename the paths kept in the fixture point to a folder that is gone, so the rest of the test
  // builds its paths from the new one.
  ASSERT_EQ(::rename(lum::gbk_to_utf8(disc.folder).c_str(), lum::gbk_to_utf8(moved).c_str()), 0);
  OpenResult r = open_authoring_disc(moved + G("环绕 \"声\" 碟.dal"), ProjectFamily::DvdLab);
  ASSERT_TRUE(r.disc) << r.error;
  for (const AuthoringTrack& t : r.disc->tracks) {
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // path begins with the new folder.
    EXPECT_EQ(t.audio.rfind(moved, 0), 0u) << t.audio;
    EXPECT_FALSE(t.picture.empty());
  }
}

TEST_F(OpenProject, AMissingTrackIsMarkedAndNamedAsAProblem) {
  // Index 1 is the second track, which the message counts from one as 第2首.
  fs::remove_file(disc.tracks[1].audio);
  OpenResult r = open_authoring_disc(disc.project, ProjectFamily::DvdLab);
  ASSERT_TRUE(r.disc) << r.error;
  EXPECT_EQ(r.disc->missing_audio(), 1);
  EXPECT_TRUE(r.disc->tracks[1].audio.empty());
  const auto problems = image_problems(*r.disc);
  // Stops here on any other count, since the next lines index the first problem.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("第2首"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("找不到音频文件"), std::string::npos) << problems[0];
}

TEST_F(OpenProject, BadProjectsAreRefusedWithAMessageNamingTheFile) {
  const std::string good = fs::read_file(disc.project, 1 << 24).value_or("");
  ASSERT_FALSE(good.empty());
  lum::ProjectFile wld = lum::wld_template(2);
  // Three bytes: the role, a 1 and the character 3, for the three tracks the fixture makes.
  const std::string count_field = std::string{char(lum::ProjectRole::TrackCount), 1, '3'};
  std::string wrong_count = good;
  // Swaps three bytes for three, so the file keeps its length and only the stated count, 4 against
  // 3 tracks, is wrong. If the field were not found, replace would throw and fail the test.
  wrong_count.replace(wrong_count.find(count_field), 3, std::string{char(lum::ProjectRole::TrackCount), 1, '4'});
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"missing", [](const std::string&) {}, "找不到工程文件"},
      {"empty", [](const std::string& p) { fs::write_file(p, ""); }, "文件已损坏"},
      {"foreign", [](const std::string& p) { fs::write_file(p, "<?xml version=\"1.0\"?><dvd/>"); }, "文件已损坏"},
      {"a folder", [](const std::string& p) { fs::make_folder(p); }, "找不到工程文件"},
      {"truncated", [&](const std::string& p) { fs::write_file(p, good.substr(0, good.size() - 7)); }, "损坏"},
      {"header only", [&](const std::string& p) { fs::write_file(p, good.substr(0, 8)); }, "损坏"},
      {"counts disagree", [&](const std::string& p) { fs::write_file(p, wrong_count); }, "不完整"},
      {"other program's", [&](const std::string& p) { fs::write_file(p, lum::write_project(wld)); },
       "这是discWelder CHROME的工程文件"},
      {"audio file", [&](const std::string& p) { fs::copy_file(disc.tracks[0].audio, p); }, "文件已损坏"},
  };
  for (const Case& c : cases) {
    // The case name is part of the file name, so no case finds a file left by another; "missing"
    // relies on this, as it writes nothing.
    const std::string path = tmp.path() + G("坏 \"工程\" ") + c.name + ".dal";
    c.make(path);
    OpenResult r = open_authoring_disc(path, ProjectFamily::DvdLab);
    EXPECT_FALSE(r.disc) << c.name;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
    // The message is UTF-8, so the GBK path is converted before it is looked for.
    EXPECT_NE(r.error.find(lum::gbk_to_utf8(path)), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST_F(OpenProject, EveryCutOfAProjectIsRefused) {
  const std::string good = fs::read_file(disc.project, 1 << 24).value_or("");
  const std::string path = tmp.path() + "cut.dal";
  // Cuts at 0, 7, 14 and so on, always below the full size: a 100-byte project would be cut last
  // at 98, and the whole file is never tried.
  for (size_t n = 0; n < good.size(); n += 7) {
    fs::write_file(path, good.substr(0, n));
    OpenResult r = open_authoring_disc(path, ProjectFamily::DvdLab);
    EXPECT_FALSE(r.disc) << n;
    EXPECT_FALSE(r.error.empty()) << n;
  }
}

}  // namespace
}  // namespace lumauth
