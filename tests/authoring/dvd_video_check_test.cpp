// DVD-Video images played through libdvdnav, as the common players play
// them: every button of every menu page, every title's end.
#include "model/dvd_video_check.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <functional>

#include "disc_fixture.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

using lum::DiscKind;
using test::FixtureDisc;
using test::run_stand_in;

QString q(const std::string& gbk) { return lum::media::q(gbk); }
const std::atomic<bool> kNever{false};

std::string report(const DvdVideoCheck& c) {
  std::string out = c.error.toStdString() + "\n";
  for (const PlayedStep& s : c.steps) out += step_line(s).toStdString() + "\n";
  return out;
}

// The 99 tracks of a DVD-lab disc, in three title sets by their audio:
// 5.1 AC3, then stereo AC3, then 5.1 AC3 again. Made once for the file.
class NinetyNineTracks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tmp_ = new lum::testing::TempFolder;
    const FixtureDisc disc = test::make_dal_disc(tmp_->path(), "Big", DiscKind::Ac3AudioDvd, 99, 0.6, false);
    ASSERT_FALSE(disc.project.empty());
    const QStringList ac3 = test::codec_args(DiscKind::Ac3AudioDvd);
    for (int t = 34; t <= 66; ++t)
      ASSERT_TRUE(lum::media::make_tone(disc.tracks[static_cast<size_t>(t - 1)].audio, "stereo", 48000, ac3, 0.6));
    for (int t = 1; t <= 99; ++t) audio_.push_back({"ac3", t >= 34 && t <= 66 ? 2 : 6, 48000});
    image_ = new std::string(tmp_->path() + "big.iso");
    const auto run = run_stand_in("dvdlabpro.exe", {q(disc.project), "--image", q(*image_)});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  static void TearDownTestSuite() {
    delete image_;
    delete tmp_;
  }
  static QString image() { return q(*image_); }
  // A copy of the image with `from` replaced by `to` at each place `at`
  // finds; empty when `at` finds nothing.
  static QString patched(const char* name, const std::function<std::vector<qsizetype>(const QByteArray&)>& at,
                         const QByteArray& to) {
    QFile in(image());
    if (!in.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = in.readAll();
    const std::vector<qsizetype> places = at(bytes);
    if (places.empty()) return {};
    for (const qsizetype p : places) bytes.replace(p, to.size(), to);
    const QString out = q(tmp_->path()) + name;
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return out;
  }

  static lum::testing::TempFolder* tmp_;
  static std::string* image_;
  static std::vector<TitleAudio> audio_;
};
lum::testing::TempFolder* NinetyNineTracks::tmp_ = nullptr;
std::string* NinetyNineTracks::image_ = nullptr;
std::vector<TitleAudio> NinetyNineTracks::audio_;

TEST_F(NinetyNineTracks, EveryButtonPlaysItsTrackAndEveryTitlePlaysOnIntoTheNext) {
  const DvdVideoCheck c = check_dvd_video(image(), audio_, kNever);
  EXPECT_TRUE(c.ok) << report(c);
  int to_titles = 0, to_pages = 0, ends = 0;
  for (const PlayedStep& s : c.steps) {
    to_titles += s.step.contains("按钮") && s.outcome.startsWith("第") ? 1 : 0;
    to_pages += s.step.contains("按钮") && s.outcome.startsWith("菜单") ? 1 : 0;
    ends += s.step.endsWith("播完") ? 1 : 0;
  }
  EXPECT_EQ(to_titles, 99) << report(c);
  EXPECT_EQ(ends, 99);
  EXPECT_GE(to_pages, 2 * 6) << "each of the seven pages has its page buttons";
  const auto last_end = std::find_if(c.steps.begin(), c.steps.end(),
                                     [](const PlayedStep& s) { return s.step == "第99首播完"; });
  ASSERT_NE(last_end, c.steps.end());
  EXPECT_EQ(last_end->outcome, "回到菜单");
  // Checked on its own, without the tracks, the navigation still holds.
  EXPECT_TRUE(check_dvd_video(image(), {}, kNever).ok);
}

TEST_F(NinetyNineTracks, AudioOtherThanTheTracksFailsNamingTheTitle) {
  std::vector<TitleAudio> wrong = audio_;
  wrong[40].channels = 6;  // track 41 is stereo
  const DvdVideoCheck c = check_dvd_video(image(), wrong, kNever);
  EXPECT_FALSE(c.ok);
  ASSERT_EQ(c.failures().size(), 1u) << report(c);
  EXPECT_TRUE(c.failures()[0].contains("第41首")) << c.failures()[0].toStdString();
}

TEST_F(NinetyNineTracks, AButtonPointedAtTheWrongTitleFailsTheCheck) {
  // The first page's button for track 2 made to jump to title 3: its command
  // (JumpVTS_TT 2) in the highlight table of each navigation pack, where a
  // pack header, a system header and the PCI packet's header (45 bytes)
  // come first, then 96 bytes of general and angle information, then 46 of
  // highlight and colour information, then 18 bytes a button, whose command
  // is its last 8.
  constexpr qsizetype kSecondButtonCommand = 45 + 96 + 46 + 18 + 10;
  const QByteArray jump_title_2 = QByteArray::fromHex("3003000000020000");
  const QString broken = patched(
      "wrong-button.iso",
      [&](const QByteArray& bytes) {
        std::vector<qsizetype> at;
        for (qsizetype p = bytes.indexOf(jump_title_2); p >= 0; p = bytes.indexOf(jump_title_2, p + 1))
          if (p % 2048 == kSecondButtonCommand) at.push_back(p);
        return at;
      },
      QByteArray::fromHex("3003000000030000"));
  ASSERT_FALSE(broken.isEmpty()) << "no button command found to break";
  const DvdVideoCheck c = check_dvd_video(broken, audio_, kNever);
  EXPECT_FALSE(c.ok);
  ASSERT_FALSE(c.failures().empty());
  EXPECT_TRUE(c.failures()[0].startsWith("菜单第1页 按钮2 → 第3首，应为第2首")) << report(c);

  // The same from the command line, on the image alone.
  const auto good = run_stand_in("dvdlabpro.exe", {"--check", image()});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_NE(good.out.find("第99首播完 → 回到菜单"), std::string::npos) << good.out;
  const auto bad = run_stand_in("dvdlabpro.exe", {"--check", broken});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("菜单第1页 按钮2 → 第3首，应为第2首"), std::string::npos) << bad.err;
}

// Making an image ends with the player's check, printed step by step; the
// video zone of a DVD-Audio image is checked the same way.
TEST(PlayedImages, AnImageIsPlacedOnlyAfterThePlayersCheckAndSaysWhatItPlayed) {
  lum::testing::TempFolder tmp;
  const FixtureDisc dal = test::make_dal_disc(tmp.path(), "Dal", DiscKind::DtsAudioDvd, 3, 1.0, false);
  ASSERT_FALSE(dal.project.empty());
  const auto made = run_stand_in("dvdlabpro.exe", {q(dal.project), "--image", q(tmp.path() + "dal.iso")});
  ASSERT_EQ(made.status, 0) << made.err;
  for (const char* step : {"播放检查：菜单第1页 按钮3 → 第3首（DTS 6声道 48kHz）", "播放检查：第3首播完 → 回到菜单"})
    EXPECT_NE(made.err.find(step), std::string::npos) << step << "\n" << made.err;

  const FixtureDisc wld = test::make_wld_disc(tmp.path(), "Wld", 40, 0.3);
  ASSERT_FALSE(wld.project.empty());
  const auto audio = run_stand_in("discWelderCHROMEII.exe", {q(wld.project), "--image", q(tmp.path() + "wld.iso")});
  ASSERT_EQ(audio.status, 0) << audio.err;
  for (const char* step : {"播放检查：菜单第3页 按钮8 → 第40首（PCM 2声道 48kHz）", "播放检查：第40首播完 → 回到菜单"})
    EXPECT_NE(audio.err.find(step), std::string::npos) << step << "\n" << audio.err;
  // Its audio zone too: every track decoded from its sectors against its
  // WAV, and the stills.
  for (int t = 1; t <= 40; ++t) {
    const std::string step = "播放检查：DVD-Audio 第" + std::to_string(t) + "首";
    const size_t at = audio.err.find(step);
    ASSERT_NE(at, std::string::npos) << step << "\n" << audio.err;
    EXPECT_NE(audio.err.find("与原音频一致", at), std::string::npos) << audio.err;
  }
  EXPECT_NE(audio.err.find("播放检查：DVD-Audio 静止画面 → "), std::string::npos) << audio.err;

  // The image alone, from the command line: each track decodes whole to
  // its length. Then track 2's sector range shifted by one sector in
  // ATS_01_0.IFO (one title: its table, its tracks' 20-byte records, then
  // their 12-byte sector records of a mark, the first and the last sector).
  const std::string iso = tmp.path() + "wld.iso";
  const auto alone = run_stand_in("discWelderCHROMEII.exe", {"--check", q(iso)});
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_NE(alone.out.find("DVD-Audio 第40首 → MLP 2声道 48kHz 16位，0:00.3，完整解码"), std::string::npos) << alone.out;
  QFile in(q(iso));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray bytes = in.readAll();
  qsizetype atsi = bytes.indexOf("DVDAUDIO-ATS");
  while (atsi >= 0 && atsi % 2048 != 0) atsi = bytes.indexOf("DVDAUDIO-ATS", atsi + 1);
  ASSERT_GE(atsi, 0);
  const auto u16 = [&](qsizetype p) { return qsizetype(uint8_t(bytes[p])) << 8 | uint8_t(bytes[p + 1]); };
  const qsizetype tables = atsi + 2048, table = tables + (u16(tables + 8 + 6) | u16(tables + 8 + 4) << 16);
  const qsizetype second = table + u16(table + 12) + 12;
  for (qsizetype field : {second + 4, second + 8}) {
    const uint32_t sector = uint32_t(u16(field)) << 16 | uint32_t(u16(field + 2));
    for (int b = 0; b < 4; ++b) bytes[field + b] = char((sector + 1) >> (24 - 8 * b));
  }
  const QString broken = q(tmp.path()) + "shifted.iso";
  QFile out(broken);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  ASSERT_EQ(out.write(bytes), bytes.size());
  out.close();
  const auto bad = run_stand_in("discWelderCHROMEII.exe", {"--check", broken});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("DVD-Audio 第2首"), std::string::npos) << bad.err;
  EXPECT_EQ(bad.err.find("DVD-Audio 第3首"), std::string::npos) << "only the shifted track fails\n" << bad.err;
}

TEST(DvdVideoCheck, WhatIsNoDvdIsSaidSo) {
  lum::testing::TempFolder tmp;
  lum::fs::write_file(tmp.path() + "not.iso", std::string(1 << 16, 'x'));
  const DvdVideoCheck c = check_dvd_video(q(tmp.path() + "not.iso"), {}, kNever);
  EXPECT_FALSE(c.ok);
  EXPECT_FALSE(c.error.isEmpty());
}

}  // namespace
}  // namespace lumauth
