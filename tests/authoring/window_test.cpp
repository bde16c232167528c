// The stand-ins' windows: what they show of a disc, the progress bar while
// an image is written, and the DVD-lab window opened by the shell through
// the ".dal" association, as the disc maker opens a finished project.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QThread>

#include "app/app_discovery.h"
#include "burn_fixture.h"
#include "core/installed_apps.h"
#include "disc_fixture.h"
#include "model/disc_image.h"
#include "platform/platform.h"
#include "support/build_tree.h"
#include "support/temp_folder.h"
#include "window/discwelder_window.h"
#include "window/dvdlab_window.h"
#include "window/burn_dialog.h"
#include "window/imaging_panel.h"

namespace lumauth {
namespace {

using lum::DiscKind;
using lum::G;
namespace fs = lum::fs;

QString q(const std::string& gbk) { return lum::media::q(gbk); }
std::string shots() {
  QDir().mkpath(QString::fromStdString(lum::testing::binary_dir()) + "/tests");
  return lum::testing::binary_dir() + "/tests/";
}

QStringList row_texts(QTreeWidgetItem* item) {
  QStringList texts;
  for (int c = 1; c < item->columnCount(); ++c) texts << item->text(c);
  return texts;
}

TEST(DvdLabWindow, ShowsTheDiscMarksMissingFilesAndMovesTheBarWhileImaging) {
  lum::testing::TempFolder tmp;
  const auto disc = test::make_dal_disc(tmp.path() + G("光盘/"), G("我的 碟"), DiscKind::DtsAudioDvd, 3, 2.0);
  ASSERT_FALSE(disc.project.empty());
  const std::string backgrounds = tmp.make_folder("Backgrounds/");
  test::test_picture(7).save(q(backgrounds + G("封面.jpg")));
  DvdLabWindow window(backgrounds);
  window.show();
  ASSERT_TRUE(window.open_project(disc.project));
  auto* tree = window.findChild<QTreeWidget*>("tracks");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* page = tree->topLevelItem(0);
  ASSERT_EQ(page->childCount(), 3);
  const QStringList first = row_texts(page->child(0));
  EXPECT_EQ(first[0], "1");
  EXPECT_EQ(first[1], "01.Tone 1");
  EXPECT_EQ(first[2], "01.Tone 1");
  EXPECT_TRUE(first[3].startsWith("01.Tone 1")) << first[3].toStdString();
  EXPECT_EQ(first[4], "0:02");
  EXPECT_TRUE(first[5].startsWith("DTS 48 kHz")) << first[5].toStdString();
  EXPECT_FALSE(page->child(0)->icon(0).isNull());
  EXPECT_EQ(window.findChild<QComboBox*>("menu_background")->count(), 2);
  window.grab().save(q(shots() + "authoring_dvdlab_window.png"));

  auto* make = window.findChild<QPushButton*>("make_image");
  auto* bar = window.findChild<QProgressBar*>("image_progress");
  auto* panel = window.findChild<ImagingPanel*>();
  ASSERT_TRUE(make->isEnabled());
  std::vector<int> values;
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
  QSignalSpy done(panel, &ImagingPanel::done);
  make->click();
  ASSERT_TRUE(done.wait(240000));
  EXPECT_TRUE(done.at(0).at(0).toBool()) << window.findChild<QLabel*>("image_status")->text().toStdString();
  ASSERT_GE(values.size(), 5u);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_EQ(values.back(), 1000);
  EXPECT_TRUE(fs::is_file(disc.folder + G("我的 碟.iso")));

  fs::remove_file(disc.tracks[2].audio);
  ASSERT_TRUE(window.open_project(disc.project));
  EXPECT_EQ(tree->topLevelItem(0)->child(2)->text(6), QStringLiteral("缺少音频文件！"));
  EXPECT_FALSE(make->isEnabled());
  window.grab().save(q(shots() + "authoring_dvdlab_missing.png"));

  EXPECT_FALSE(window.open_project(tmp.write("bad.dal", "LMRPRJ")));
  EXPECT_TRUE(window.findChild<QLabel*>("image_status")->text().contains(QStringLiteral("已损坏")));
  EXPECT_FALSE(make->isEnabled());
}

TEST(DiscWelderWindow, ShowsTracksLayoutsAndPicturesAndSaysWhichPlayersPlayTheImage) {
  lum::testing::TempFolder tmp;
  const auto disc = test::make_wld_disc(tmp.path() + G("光盘/"), G("高清 碟"), 2, 1.0);
  ASSERT_FALSE(disc.project.empty());
  DiscWelderWindow window;
  window.show();
  ASSERT_TRUE(window.open_project(disc.project));
  // The note says what the image holds today: the audio zone's still pictures too.
  const QString note = window.findChild<QLabel*>("image_note")->text();
  EXPECT_TRUE(note.contains(QStringLiteral("DVD-Audio播放机可以播放")));
  EXPECT_TRUE(note.contains(QStringLiteral("每首曲目播放时显示它自己的图片"))) << note.toStdString();
  EXPECT_FALSE(note.contains(QStringLiteral("还没有"))) << note.toStdString();
  auto* tree = window.findChild<QTreeWidget*>("tracks");
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  const QStringList row = row_texts(tree->topLevelItem(1));
  EXPECT_EQ(row[1], "02.Tone 2");
  EXPECT_EQ(row[3], QStringLiteral("stereo (2声道)"));
  EXPECT_EQ(row[4], "0:01");
  EXPECT_EQ(row[5], QStringLiteral("文件齐全"));
  EXPECT_TRUE(window.findChild<QPushButton*>("make_image")->isEnabled());
  window.grab().save(q(shots() + "authoring_discwelder_window.png"));
  fs::remove_file(disc.tracks[0].picture);
  ASSERT_TRUE(window.open_project(disc.project));
  EXPECT_EQ(tree->topLevelItem(0)->text(6), QStringLiteral("缺少图片！"));
  EXPECT_FALSE(window.findChild<QPushButton*>("make_image")->isEnabled());
}

// What keeps a disc from its image is said on its row or in its summary
// before any work, as the image's own checks would say it: a picture that
// does not read whole, a track reached through a link, more audio than a
// DVD-5 (the image needs a DVD-9) or than any DVD holds.
TEST(DvdLabWindow, SaysWhatKeepsTheDiscFromAnImageAndWhichDiscItNeeds) {
  lum::testing::TempFolder tmp;
  const auto disc = test::make_dal_disc(tmp.path(), "Checks", DiscKind::AudioDvd, 3, 0.5);
  ASSERT_FALSE(disc.project.empty());
  DvdLabWindow window(tmp.make_folder("Backgrounds/"));
  auto* tree = window.findChild<QTreeWidget*>("tracks");
  auto* make = window.findChild<QPushButton*>("make_image");
  auto* summary = window.findChild<QLabel*>("disc_summary");
  ASSERT_TRUE(window.open_project(disc.project));
  EXPECT_TRUE(make->isEnabled());
  EXPECT_FALSE(summary->text().contains("DVD-9"));

  const std::string picture = fs::read_file(disc.tracks[1].picture, 1 << 24).value_or("");
  fs::write_file(disc.tracks[1].picture, picture.substr(0, picture.size() / 2));
  fs::remove_file(disc.tracks[2].audio);
  ASSERT_EQ(::symlink(lum::gbk_to_utf8(disc.tracks[0].audio).c_str(), lum::gbk_to_utf8(disc.tracks[2].audio).c_str()), 0);
  ASSERT_TRUE(window.open_project(disc.project));
  const QTreeWidgetItem* page = tree->topLevelItem(0);
  EXPECT_TRUE(page->child(1)->text(6).contains(QStringLiteral("图片不能用：图片文件不完整"))) << page->child(1)->text(6).toStdString();
  EXPECT_TRUE(page->child(2)->text(6).contains(QStringLiteral("符号链接"))) << page->child(2)->text(6).toStdString();
  EXPECT_FALSE(make->isEnabled());
  window.grab().save(q(shots() + "authoring_dvdlab_unusable_files.png"));

  // Long tracks that cost no disk: a short tone, then silence as a hole.
  test::test_picture(2).save(q(disc.tracks[1].picture), "JPEG", 90);
  fs::remove_file(disc.tracks[2].audio);
  fs::copy_file(disc.tracks[0].audio, disc.tracks[2].audio);
  struct Case {
    int64_t track_bytes;
    const char* says;
    bool can_make;
  };
  for (const Case& c : {Case{1'700'000'000, "要刻在双层DVD（DVD-9）上", true}, Case{3'000'000'000, "没有装得下的DVD", false}}) {
    SCOPED_TRACE(c.track_bytes);
    for (const auto& t : disc.tracks) ASSERT_TRUE(test::stretch_wav(t.audio, c.track_bytes));
    ASSERT_TRUE(window.open_project(disc.project));
    EXPECT_TRUE(summary->text().contains(QString::fromUtf8(c.says))) << summary->text().toStdString();
    EXPECT_EQ(make->isEnabled(), c.can_make);
  }
}

// An image larger than a DVD-5 is made, and the panel says under it which
// disc it needs (the job here stands in for one that wrote 5 GB).
TEST(ImagingPanelNotice, AMadeImageSaysWhichDiscItNeeds) {
  ImagingPanel panel;
  panel.set_job(
      [](const ImageRun& run) {
        run.progress(1, "光盘镜像已完成：/discs/big.iso");
        ImageResult r;
        r.ok = true;
        r.notice = "光盘镜像有4.66 GiB，超过单层DVD（DVD-5，4.38 GiB）的容量，要刻在双层DVD（DVD-9）上。";
        return r;
      },
      [] { return ImageRun{}; });
  QSignalSpy done(&panel, &ImagingPanel::done);
  panel.start();
  ASSERT_TRUE(done.wait(10000));
  EXPECT_TRUE(done.at(0).at(0).toBool());
  const QString status = panel.findChild<QLabel*>("image_status")->text();
  EXPECT_TRUE(status.contains(QStringLiteral("光盘镜像已完成"))) << status.toStdString();
  EXPECT_TRUE(status.contains(QStringLiteral("要刻在双层DVD（DVD-9）上"))) << status.toStdString();
}

// 刻录 on a file as on a disc: the dialog burns the checked image, verifies
// it and says so, in its title too; a file that holds data is blanked
// after asking; an image changed since its check is refused; 停止 ends a
// burn cleanly and the file is left marked incomplete.
TEST(BurnDialogOnFile, BurnsVerifiesAsksBeforeBlankingAndStops) {
  lum::testing::TempFolder tmp;
  const std::string image = test::make_image(tmp.path() + "image.iso", 3000);
  const std::string disc = tmp.path() + G("刻录 盘.iso");
  BurnDialog dialog(image, image_identity(image));
  dialog.show();
  auto* file = dialog.findChild<QLineEdit*>("burn_file");
  auto* start = dialog.findChild<QPushButton*>("burn_start");
  auto* result = dialog.findChild<QLabel*>("burn_result");
  auto* bar = dialog.findChild<QProgressBar*>("burn_progress");
  file->setText(q(disc));
  QSignalSpy done(&dialog, &BurnDialog::burn_ended);
  start->click();
  ASSERT_TRUE(done.wait(60000));
  EXPECT_EQ(done.at(0).at(0).toInt(), static_cast<int>(BurnEnd::Done)) << result->text().toStdString();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("刻录光盘 - 校验通过"));
  EXPECT_TRUE(result->text().contains(QStringLiteral("校验通过"))) << result->text().toStdString();
  EXPECT_EQ(bar->value(), 1000);
  EXPECT_TRUE(test::contents(disc) == test::contents(image));
  dialog.grab().save(q(shots() + "authoring_burn_done.png"));

  // Again on the same file, now holding data: asked first, blanked on Yes.
  QString asked;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      asked = box->text();
      box->button(QMessageBox::Yes)->click();
    }
  });
  answer.start(50);
  start->click();
  for (int i = 0; i < 600 && done.size() < 3; ++i) done.wait(100);
  answer.stop();
  ASSERT_EQ(done.size(), 3) << result->text().toStdString();
  EXPECT_EQ(done.at(1).at(0).toInt(), static_cast<int>(BurnEnd::Refused));
  EXPECT_TRUE(asked.contains(QStringLiteral("擦除"))) << asked.toStdString();
  EXPECT_EQ(done.at(2).at(0).toInt(), static_cast<int>(BurnEnd::Done)) << result->text().toStdString();
  EXPECT_TRUE(test::contents(disc) == test::contents(image));

  {
    const std::string other = test::make_image(tmp.path() + "other.iso", 100);
    BurnDialog changed(image, image_identity(other));
    changed.findChild<QLineEdit*>("burn_file")->setText(q(tmp.path() + "changed.iso"));
    QSignalSpy refused(&changed, &BurnDialog::burn_ended);
    changed.findChild<QPushButton*>("burn_start")->click();
    ASSERT_TRUE(refused.wait(30000));
    EXPECT_EQ(refused.at(0).at(0).toInt(), static_cast<int>(BurnEnd::Refused));
    EXPECT_TRUE(changed.findChild<QLabel*>("burn_result")->text().contains(QStringLiteral("改动过")));
    EXPECT_FALSE(fs::exists(tmp.path() + "changed.iso"));
  }

  // 2 GiB, nearly all a hole: stopped long before its end.
  const std::string big = test::make_image(tmp.path() + "big.iso", 1 << 20, true);
  BurnDialog stopping(big, image_identity(big));
  stopping.findChild<QLineEdit*>("burn_file")->setText(q(tmp.path() + "stopped.iso"));
  auto* stopping_bar = stopping.findChild<QProgressBar*>("burn_progress");
  QSignalSpy stopped(&stopping, &BurnDialog::burn_ended);
  stopping.findChild<QPushButton*>("burn_start")->click();
  for (int i = 0; i < 600 && stopping_bar->value() == 0 && stopped.isEmpty(); ++i) QTest::qWait(20);
  EXPECT_TRUE(stopping.findChild<QLabel*>("burn_status")->text().contains(QStringLiteral("正在写入")));
  stopping.findChild<QPushButton*>("burn_stop")->click();
  ASSERT_TRUE(stopped.wait(60000));
  EXPECT_EQ(stopped.at(0).at(0).toInt(), static_cast<int>(BurnEnd::Stopped));
  EXPECT_EQ(stopping.windowTitle(), QStringLiteral("刻录光盘 - 已停止"));
  EXPECT_FALSE(incomplete_image_text(tmp.path() + "stopped.iso").empty());

  // Escape closes a dialog that is not burning.
  dialog.activateWindow();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
}

// Under X: the stand-in installed where discovery looks is registered for
// ".dal"; the shell's open of a made project starts it with the project.
TEST(DvdLabOnX, TheShellOpensAProjectInTheStandInsWindow) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display (DISPLAY unset)";
  lum::testing::TempFolder tmp;
  const std::string exe = tmp.path() + "opt/DVDlabPro2/dvdlabpro.exe";
  tmp.make_folder("opt/DVDlabPro2/Backgrounds");
  ASSERT_TRUE(fs::copy_file(lum::testing::authoring_dir() + "/dvdlabpro.exe", exe));
  fs::set_permissions(exe, 0755);
  lum::PlatformPaths paths;
  paths.home = tmp.make_folder("home/");
  paths.program_path = tmp.path() + "lumarest";
  paths.program_files_x86 = tmp.path() + "opt/";
  paths.program_files = tmp.path() + "usr/";
  paths.registry_file = tmp.path() + "registry.sqlite";
  lum::Platform platform(paths);
  lum::InstalledApps apps;
  lum::discover_external_apps(apps, platform);
  ASSERT_EQ(apps.paths[4], exe);

  const auto disc = test::make_dal_disc(tmp.path() + "discs/", "Shell Disc", DiscKind::Ac3AudioDvd, 4, 1.0);
  // Whatever happens, the started stand-in is ended with the test.
  struct EndStarted {
    std::string exe;
    ~EndStarted() {
      for (const QString& pid : QDir("/proc").entryList(QDir::Dirs))
        if (QFile::symLinkTarget("/proc/" + pid + "/exe") == q(exe)) ::kill(pid.toInt(), SIGTERM);
    }
  } end_started{exe};
  // The stand-in shows its window on the X display, not offscreen as this test does.
  const QByteArray platform_name = qgetenv("QT_QPA_PLATFORM");
  qputenv("QT_QPA_PLATFORM", "xcb");
  const bool opened = platform.shell().open(disc.project);
  qputenv("QT_QPA_PLATFORM", platform_name);
  ASSERT_TRUE(opened);
  std::string window_id;
  for (int i = 0; i < 100 && window_id.empty(); ++i) {
    window_id = test::output_of("xdotool", {"search", "--name", "Shell Disc - DVD-lab PRO"});
    if (window_id.empty()) QThread::msleep(200);
  }
  ASSERT_FALSE(window_id.empty()) << "the window did not open";
  window_id = window_id.substr(0, window_id.find('\n'));
  QThread::msleep(1500);  // let it paint
  const QString display = qEnvironmentVariable("DISPLAY");
  const std::string shot = shots() + "authoring_shell_open.png";
  EXPECT_TRUE(lum::media::run_ffmpeg({"-f", "x11grab", "-video_size", "1100x760", "-i", display + "+0,0",
                                      "-frames:v", "1", q(shot)}));
  // Alt+M is the make-image command.
  test::output_of("xdotool", {"windowfocus", "--sync", QString::fromStdString(window_id)});
  test::output_of("xdotool", {"key", "alt+m"});
  const std::string image = disc.folder + "Shell Disc.iso";
  for (int i = 0; i < 600 && !fs::is_file(image); ++i) QThread::msleep(200);
  EXPECT_TRUE(fs::is_file(image));
}

}  // namespace
}  // namespace lumauth
