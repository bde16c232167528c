// Burning on drives that are files (libburn's "stdio:" drives): what is
// written equals the image, the verify reads it back and names a changed
// sector, a stop leaves the file marked incomplete, and what cannot go well
// is refused before anything is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <atomic>
#include <random>

#include "burn/burn_job.h"
#include "burn/image_file.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "burn_fixture.h"
#include "disc_fixture.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

namespace fs = lum::fs;
using test::contents;
using test::make_image;
using lum::media::q;

DriveChoice file_drive(const std::string& path) {
  std::string error;
  DriveChoice d = drive_from_text("stdio:" + lum::gbk_to_utf8(path), error);
  EXPECT_TRUE(error.empty()) << error;
  return d;
}

BurnReport burn(const BurnRequest& request, const BurnListener& listener = {}) {
  std::atomic<bool> stop{false};
  return burn_image(request, stop, listener);
}

TEST(BurnToFile, TheWrittenFileEqualsTheImageAndTheVerifyReadsItBack) {
  lum::testing::TempFolder tmp;
  const std::string image = make_image(tmp.path() + lum::G("镜像.iso"), 3000);
  BurnRequest request;
  request.image = image;
  request.drive = file_drive(tmp.path() + lum::G("刻录 盘.iso"));
  request.checked = image_identity(image);
  std::vector<BurnStatus> seen;
  const BurnReport r = burn(request, [&](const BurnStatus& s) { seen.push_back(s); });
  ASSERT_EQ(r.end, BurnEnd::Done) << r.message;
  ASSERT_TRUE(r.verify);
  EXPECT_TRUE(r.verify->ok);
  EXPECT_EQ(r.verify->sectors, 3000);
  EXPECT_NE(r.message.find("校验通过"), std::string::npos) << r.message;
  EXPECT_TRUE(contents(tmp.path() + lum::G("刻录 盘.iso")) == contents(image));
  // Written, then verified, each to its end.
  bool wrote = false, verified = false;
  for (const BurnStatus& s : seen) {
    wrote = wrote || (s.phase == BurnPhase::Writing && s.done == s.total);
    verified = verified || (s.phase == BurnPhase::Verifying && s.done == s.total && wrote);
  }
  EXPECT_TRUE(wrote && verified);

  // The same file again holds data: refused, with the offer to blank it;
  // blanked with the user's word, it takes the image again.
  BurnReport again = burn(request);
  EXPECT_EQ(again.refusal, Refusal::NotBlank) << again.message;
  EXPECT_TRUE(again.can_blank);
  request.blank_first = true;
  again = burn(request);
  ASSERT_EQ(again.end, BurnEnd::Done) << again.message;
  EXPECT_TRUE(contents(tmp.path() + lum::G("刻录 盘.iso")) == contents(image));

  // A simulation writes nothing, and says so.
  request.drive = file_drive(tmp.path() + "simulated.iso");
  request.blank_first = false;
  request.simulate = true;
  const BurnReport simulated = burn(request);
  EXPECT_EQ(simulated.end, BurnEnd::Done) << simulated.message;
  EXPECT_NE(simulated.message.find("模拟"), std::string::npos);
  EXPECT_LE(fs::size_of(tmp.path() + "simulated.iso"), 0);
}

TEST(BurnToFile, TheVerifyNamesASectorChangedBehindItsBack) {
  lum::testing::TempFolder tmp;
  const std::string image = make_image(tmp.path() + "image.iso", 2000);
  const std::string disc = tmp.path() + "disc.iso";
  BurnRequest request;
  request.image = image;
  request.drive = file_drive(disc);
  request.verify = false;
  ASSERT_EQ(burn(request).end, BurnEnd::Done);
  std::atomic<bool> stop{false};
  EXPECT_TRUE(verify_drive(request.drive, image, stop, {}).ok);

  std::string written = contents(disc);
  written[1234 * kDiscSector + 77] ^= 0x20;
  ASSERT_TRUE(fs::write_file(disc, written));
  const VerifyReport v = verify_drive(request.drive, image, stop, {});
  EXPECT_FALSE(v.ok);
  EXPECT_EQ(v.bad, 1);
  EXPECT_EQ(v.first_bad, std::vector<int64_t>{1234});
  EXPECT_NE(v.message.find("1234"), std::string::npos) << v.message;

  // A disc cut short is said as such.
  ASSERT_TRUE(fs::write_file(disc, written.substr(0, 500 * kDiscSector)));
  const VerifyReport cut = verify_drive(request.drive, image, stop, {});
  EXPECT_FALSE(cut.ok);
  EXPECT_NE(cut.message.find("只有500个扇区"), std::string::npos) << cut.message;
}

TEST(BurnToFile, AStopEndsTheWriteAndLeavesTheFileMarkedIncomplete) {
  lum::testing::TempFolder tmp;
  // 2 GiB, nearly all of it a hole: far more than is written before the stop.
  const std::string image = make_image(tmp.path() + "big.iso", 1 << 20, true);
  const std::string disc = tmp.path() + "stopped.iso";
  BurnRequest request;
  request.image = image;
  request.drive = file_drive(disc);
  std::atomic<bool> stop{false};
  const BurnReport r = burn_image(request, stop, [&](const BurnStatus& s) {
    if (s.phase == BurnPhase::Writing && s.done >= (1 << 20)) stop = true;
  });
  EXPECT_EQ(r.end, BurnEnd::Stopped) << r.message;
  EXPECT_NE(r.message.find("不完整"), std::string::npos) << r.message;
  EXPECT_LT(fs::size_of(disc), fs::size_of(image));
  EXPECT_NE(incomplete_image_text(disc).find("不完整"), std::string::npos);
  std::string error;
  const std::unique_ptr<Drive> drive = Drive::grab(request.drive, error);
  ASSERT_TRUE(drive) << error;
  const Medium m = drive->medium();
  EXPECT_EQ(m.state, MediumState::Incomplete);
  EXPECT_NE(medium_text(m).find("没有写完"), std::string::npos) << medium_text(m);
}

// Each refusal comes before anything is written, with its reason.
TEST(BurnRefusals, WhatCannotGoWellIsRefusedBeforeWriting) {
  lum::testing::TempFolder tmp;
  const std::string image = make_image(tmp.path() + "image.iso", 100);
  const std::string other = make_image(tmp.path() + "other.iso", 120);
  struct Case {
    const char* what;
    std::function<void(BurnRequest&)> set_up;
    Refusal refusal;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"image missing", [&](BurnRequest& r) { r.image = tmp.path() + "none.iso"; }, Refusal::ImageMissing,
       "镜像文件不存在"},
      {"image changed since the check",
       [&](BurnRequest& r) {
         r.checked = image_identity(other);
       },
       Refusal::ImageChanged, "镜像在检查之后被改动过"},
      {"the drive is the image", [&](BurnRequest& r) { r.drive = file_drive(image); }, Refusal::DriveIsImage,
       "镜像文件本身"},
      // libburn's null drive: a drive with nothing in it.
      {"no disc", [&](BurnRequest& r) { r.drive = {"stdio:", "null", false}; }, Refusal::NoMedium, "没有光盘"},
      {"a file that holds data", [&](BurnRequest& r) { r.drive = file_drive(other); }, Refusal::NotBlank,
       "不是空白的"},
  };
  const std::string before = contents(other);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BurnRequest request;
    request.image = image;
    request.checked = image_identity(image);
    request.drive = file_drive(tmp.path() + "new.iso");
    c.set_up(request);
    const BurnReport r = burn(request);
    EXPECT_EQ(r.end, BurnEnd::Refused) << r.message;
    EXPECT_EQ(r.refusal, c.refusal) << r.message;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
    EXPECT_FALSE(fs::exists(tmp.path() + "new.iso"));
    EXPECT_TRUE(contents(other) == before);
    EXPECT_EQ(contents(image).size(), 100u * kDiscSector);
  }
}

// A file drive is a plain file or a new one: never a device or a folder.
TEST(BurnRefusals, OnlyPlainFilesActAsDrives) {
  lum::testing::TempFolder tmp;
  for (const std::string& typed : {std::string("stdio:/dev/null"), std::string("/dev/null"), std::string("relative.iso"),
                                   lum::gbk_to_utf8(tmp.path()), lum::gbk_to_utf8(tmp.path()) + "no/such/folder.iso",
                                   std::string()}) {
    SCOPED_TRACE(typed);
    std::string error;
    drive_from_text(typed, error);
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  const DriveChoice plain = drive_from_text("  " + lum::gbk_to_utf8(tmp.path()) + "new.iso ", error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_TRUE(plain.file);
  EXPECT_EQ(plain.address, "stdio:" + lum::gbk_to_utf8(tmp.path()) + "new.iso");
}

// The command line checks the image as --check does, burns it and verifies
// the disc; a disc that holds data is blanked only when asked, a small disc
// (a file on a small file system) is refused before the file is made, and
// a file cut short fails the check as incomplete.
TEST(BurnCommand, ChecksBurnsAndVerifiesAMadeImage) {
  lum::testing::TempFolder tmp;
  const auto made = test::make_dal_disc(tmp.path(), "Burn", lum::DiscKind::Ac3AudioDvd, 2, 1.0, false);
  ASSERT_FALSE(made.project.empty());
  const std::string image = tmp.path() + "burn.iso";
  const auto imaged = test::run_stand_in("dvdlabpro.exe", {q(made.project), "--image", q(image)});
  ASSERT_EQ(imaged.status, 0) << imaged.err;
  const std::string disc = tmp.path() + lum::G("光盘 文件.iso");
  const QStringList burn = {"--burn", q(image), "--drive", "stdio:" + q(disc)};

  auto run = test::run_stand_in("dvdlabpro.exe", burn);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("开始播放"), std::string::npos) << run.out;  // the player's check, step by step
  EXPECT_NE(run.err.find("播放检查通过"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("校验通过"), std::string::npos) << run.err;
  EXPECT_TRUE(contents(disc) == contents(image));

  run = test::run_stand_in("dvdlabpro.exe", burn);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("--blank"), std::string::npos) << run.err;
  run = test::run_stand_in("dvdlabpro.exe", burn + QStringList{"--blank"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(contents(disc) == contents(image));

  const std::string cut = tmp.write("cut.iso", contents(image).substr(0, static_cast<size_t>(fs::size_of(image) / 2)));
  run = test::run_stand_in("dvdlabpro.exe", {"--check", q(cut)});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("镜像不完整"), std::string::npos) << run.err;
  run = test::run_stand_in("dvdlabpro.exe", {"--burn", q(cut), "--drive", "stdio:" + q(tmp.path() + "x.iso")});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(fs::exists(tmp.path() + "x.iso"));

  if (::geteuid() != 0) GTEST_SKIP() << "a small disc needs a small file system of its own: root, for unshare and mount";
  const std::string small = tmp.make_folder("small");
  const int64_t room_kib = fs::size_of(image) / 2 / 1024;
  QProcess p;
  p.start("unshare", {"--mount", "--propagation", "private", "sh", "-c",
                      "mount -t tmpfs -o size=\"$4\"k tmpfs \"$1\" && \"$2\" --burn \"$3\" --drive \"stdio:$1/disc.iso\"; "
                      "s=$?; ls \"$1\" >&2; exit $s",
                      "sh", q(small), q(lum::testing::authoring_dir() + "/dvdlabpro.exe"), q(image),
                      QString::number(room_kib)});
  ASSERT_TRUE(p.waitForFinished(120000));
  const std::string err = p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitCode(), 1) << err;
  EXPECT_NE(err.find("光盘装不下这个镜像"), std::string::npos) << err;
  EXPECT_EQ(err.find("disc.iso\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace lumauth
