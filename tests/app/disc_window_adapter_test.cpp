// The make button of the real disc window: pictures rendered from its own
// canvas, the project, and the window left as making a disc leaves it.
#include "app/disc_window_adapter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/disc_window.h"
#include "app/work_panel.h"
#include "convert/conversion_target.h"
#include "core/encoding.h"
#include "core/file_ops.h"
#include "disc/make_disc_with_tools.h"
#include "disc_window_doubles.h"
#include "support/temp_folder.h"

namespace lum::testing {
namespace {

// What the probe says of each track.
const std::string kDtsReport = "DTS, 5.1 channels, 0:00:01, 1510kbps, 48kHz\r\n";

// The disc window as making a disc meets it: an output tree as the program
// keeps it, two DTS tracks chosen for the disc, every probe finding DTS
// 5.1, and the window's make button wired to the real maker.
struct DiscMaking : DiscWindowDoubles {
  TempFolder tmp;
  UnavailableSurCodeEncoder surcode;
  std::unique_ptr<DiscWindow> window;

  DiscMaking() {
    work.drive_root = tmp.make_folder("drive/");
    work.output_root = tmp.make_folder("out/");
    for (const auto& t : conversion_targets()) tmp.make_folder(std::string("out/") + t.subfolder);
    for (const char* f : {"背景/", "光盘/", "音轨/"}) tmp.make_folder("out/" + G(f));
    tracks = {tmp.write("music/a.dts", "dts a"), tmp.write("music/b.dts", "dts b")};
    runner.script = [](const ToolCommand&) { return kDtsReport; };
  }
  // Made and shown once the state is as the test wants it.
  DiscWindow& open() {
    window = std::make_unique<DiscWindow>(context(), tracks, memory);
    window->set_make_disc([this](DiscWindow& w) {
      make_disc_from_window(w, [this, &w](IDiscWindow& view) {
        make_disc_with_tools(w.context(), view, w.track_paths(), w.templates(), surcode,
                             tmp.path() + "record.txt");
      });
    });
    window->show();
    return *window;
  }
  // Where the save dialog is told to put the disc's project.
  std::string project() const { return work.output_root + G("光盘/") + "Disc.dal"; }
  // The disc's folder once made.
  std::string disc() const { return work.output_root + G("光盘/") + "Disc/"; }
};

TEST(DiscWindowAdapter, TheMakeButtonMakesADiscWithPicturesFromTheCanvas) {
  DiscMaking s;
  const std::string dvdlab = s.tmp.make_folder("opt/DVDlabPRO/");
  for (auto& p : s.apps.paths) p = dvdlab + "DVDlabPRO.exe";
  s.dialogs.save_answers.push_back(s.project());
  DiscWindow& window = s.open();
  QComboBox* mode = window.findChild<QComboBox*>(QString::fromUtf8("换图模式"));
  ASSERT_NE(mode, nullptr);
  mode->setCurrentIndex(1);
  window.make_disc();

  const std::string disc = s.disc();
  EXPECT_TRUE(fs::exists(disc + "Disc.dal"));
  const std::string pictures = disc + G("图片/");
  for (const std::string& name : {G("封面.jpg"), std::string("01.A.jpg"), std::string("02.B.jpg")}) {
    QImageReader reader(to_qstring(pictures + name));
    EXPECT_EQ(reader.format(), "jpeg") << name;
    EXPECT_EQ(reader.size(), QSize(720, 576)) << name;
    EXPECT_TRUE(fs::exists(dvdlab + "Backgrounds/" + name)) << name;
  }
  // The cover is the canvas without the track title; the tracks differ by it.
  const QImage cover(to_qstring(pictures + G("封面.jpg")));
  const QImage first(to_qstring(pictures + "01.A.jpg"));
  EXPECT_NE(cover, first);
  const DesignerModel& m = window.designer();
  EXPECT_EQ(m.track_label().caption, "02.B");
  EXPECT_TRUE(m.canvas(CanvasKind::Design).shown);
  EXPECT_FALSE(m.canvas(CanvasKind::Picture).shown);
  EXPECT_FALSE(window.info_panel()->isVisible());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(s.dialogs.messages.back().text.starts_with(G("恭喜你")));
  EXPECT_TRUE(fs::list_folder(s.work.output_root + G("背景/"), "*", fs::EntryKind::Files).empty());
}

// Modes 2 to 4 draw on the picture pool the designer keeps between windows.
TEST(DiscWindowAdapter, PicturesComeFromTheDesignersPool) {
  DiscWindowDoubles d;
  DiscWindow window(d.context(), d.tracks, d.memory);
  DiscWindowAdapter view(window);
  EXPECT_EQ(view.picture_stage().random_picture(), "");
  EXPECT_EQ(view.picture_stage().track_picture("/music/a.dts"), "");
  d.memory.picture_pool = {"/pics/b.jpg", "/pics/a.jpg", "/pics/sub/a.bmp"};
  EXPECT_EQ(view.picture_stage().track_picture("/music/a.dts"), "/pics/a.jpg");
  EXPECT_EQ(view.picture_stage().track_picture("/music/c.dts"), "");
  for (int i = 0; i < 20; ++i) {
    const std::string r = view.picture_stage().random_picture();
    EXPECT_NE(std::find(d.memory.picture_pool.begin(), d.memory.picture_pool.end(), r),
              d.memory.picture_pool.end())
        << r;
  }
}

// Picture modes 2 to 4 as a user sets them up: the mode box asks for the
// picture folder, and making the disc gives each track its picture from
// that pool: a random one (the only one here), or the picture named like the
// track on the design canvas (3) or alone on the picture canvas (4). The
// cover keeps the canvas as it was.
TEST(DiscWindowAdapter, PictureModesTakeTheTracksPicturesFromThePool) {
  const QColor plain(88, 48, 224), red(220, 30, 30), green(30, 200, 60), blue(40, 60, 230);
  struct Case {
    int mode;
    const char* folder;  // under pics/
    QColor first, second;
  } cases[] = {
      {2, "one/", blue, blue},
      {3, "tracks/", red, green},
      {4, "tracks/", red, green},
      // A picture that cannot be read leaves the canvas without one, not
      // with the previous track's.
      {3, "broken/", red, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DiscMaking s;
    auto picture = [&](const std::string& name, QColor colour) {
      QImage image(360, 288, QImage::Format_RGB32);
      image.fill(colour);
      s.tmp.make_folder("pics/" + name.substr(0, name.rfind('/') + 1));
      ASSERT_TRUE(image.save(to_qstring(s.tmp.path() + "pics/" + name)));
    };
    picture("tracks/a.jpg", red);
    picture("tracks/sub/b.bmp", green);
    picture("one/only.jpg", blue);
    picture("broken/a.jpg", red);
    s.tmp.write("pics/broken/b.jpg", "not a picture");

    s.dialogs.folder_answers.push_back(s.tmp.path() + "pics/" + c.folder);
    s.dialogs.save_answers.push_back(s.project());
    DiscWindow& window = s.open();
    QComboBox* mode = window.findChild<QComboBox*>(QString::fromUtf8("换图模式"));
    ASSERT_NE(mode, nullptr);
    mode->setCurrentIndex(c.mode);
    emit mode->activated(c.mode);
    ASSERT_EQ(window.options().picture_mode, static_cast<PictureMode>(c.mode)) << "a track had no picture";
    window.make_disc();

    // A spot no label, handle or logo strip covers.
    const std::string pictures = s.disc() + G("图片/");
    auto colour_of = [&](const std::string& name) {
      QImage image(to_qstring(pictures + name));
      EXPECT_EQ(image.size(), QSize(720, 576)) << name;
      return image.isNull() ? QColor() : image.pixelColor(12, 340);
    };
    auto near = [](QColor a, QColor b) {
      return std::abs(a.red() - b.red()) < 16 && std::abs(a.green() - b.green()) < 16 &&
             std::abs(a.blue() - b.blue()) < 16;
    };
    const QColor cover = colour_of(G("封面.jpg"));
    const QColor first = colour_of("01.A.jpg"), second = colour_of("02.B.jpg");
    EXPECT_TRUE(near(cover, plain)) << cover.name().toStdString();
    EXPECT_TRUE(near(first, c.first)) << first.name().toStdString();
    EXPECT_TRUE(near(second, c.second)) << second.name().toStdString();
  }
}

// The window is modal: closing it (or Escape) while tracks are admitted is
// its stop button. The running tool is ended, no disc is made, and the
// window stays open.
TEST(DiscWindowAdapter, ClosingTheWindowWhileMakingStopsInstead) {
  DiscMaking s;
  for (auto& p : s.apps.paths) p = s.tmp.path() + "opt/app.exe";
  DiscWindow& window = s.open();
  doubles::ScriptRunner& runner = s.runner;
  ScriptedDialogs& dialogs = s.dialogs;

  struct Case {
    const char* what;
    std::function<void()> press;
  } cases[] = {
      {"close", [&] { window.close(); }},
      {"escape",
       [&] {
         QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QCoreApplication::sendEvent(&window, &key);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runner.runs.clear();
    runner.stops = 0;
    dialogs.messages.clear();
    dialogs.save_answers.push_back(s.project());
    runner.script = [&](const ToolCommand&) {
      c.press();  // while the first track is probed
      return kDtsReport;
    };
    window.make_disc();
    EXPECT_EQ(runner.stops, 1);
    EXPECT_EQ(runner.runs.size(), 1u) << "the second track is not probed";
    EXPECT_FALSE(fs::exists(s.disc() + "Disc.dal"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, G("已停止制作音乐光盘，本次写入光盘文件夹的曲目已删除。"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.info_panel()->isVisible());
  }
  // Once the disc is made (or stopped), closing closes again.
  window.close();
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace lum::testing
