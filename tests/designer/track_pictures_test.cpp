/*
 * Makes whole sets of track pictures and checks the files written, the state the designer is left
 * in and the calls made to dialogs, shell and host. A run goes through render_track_pictures with
 * a mode, the tracks and a picture pool, and the JPEGs are read back from the output folder. Since
 * JPEG changes pixels slightly, files are compared by mean difference over areas, while pictures
 * held by the model are compared exactly. Runs on one designer build on each other, because the
 * last title and background stay.
 */
#include "designer/track_pictures.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "designer/canvas_render.h"
#include "designer_fixture.h"
#include "support/jpeg_quality.h"

namespace lum {
namespace {

using designer_test::mean_difference;

struct TrackPictures : ::testing::Test, designer_test::DesignerSandbox {
  std::string folder() { return tmp.path() + G("背景") + "/"; }
  QImage out(const std::string& name) {
    // One fixed pixel format keeps the comparisons independent of the format the JPEG reader
    // picks.
    return QImage(to_qstring(folder() + G(name))).convertToFormat(QImage::Format_RGB32);
  }
  void run(PictureMode mode, const std::vector<std::string>& tracks,
           const std::vector<std::string>& pool, MessageAnswer answer = MessageAnswer::No) {
    fs::make_folder(folder());
    // Replaces the answers of an earlier run, so the closing question of this run gets the one
    // given here.
    dialogs.message_answers = {answer};
    render_track_pictures(m, mode, tracks, pool, tmp.path(), dialogs, shell, host);
  }
  // The track label's box in capture coordinates, with room for JPEG blocks.
  QRect track_area() {
    const DesignLabel& t = m.track_label();
    // The canvas is scaled to the 720 by 576 capture: at a height of 589 a top of 100 lands at 97.
    // The 16 pixels of margin take in the JPEG blocks that the text's edges spill into.
    double sx = 720.0 / m.width(), sy = 576.0 / m.height();
    return QRect(int(t.left * sx), int(t.top * sy), int(t.width * sx), int(t.height * sy))
        .adjusted(-16, -16, 16, 16);
  }
};

TEST_F(TrackPictures, ModeZeroTrackPictureDiffersFromTheCoverOnlyInTheTitle) {
  m.set_size(720, 589);
  m.set_picture(CanvasKind::Design, QImage(QString::fromStdString(picture("bg.png", Qt::darkCyan))));
  run(PictureMode::NoBackground, {"/m/a/Song.dts", "/m/b/Song.mp3", "/m/Other.wav"},
      {});
  QImage cover = out("封面.jpg"), song = out("Song.jpg"), other = out("Other.jpg");
  ASSERT_EQ(cover.size(), QSize(720, 576));
  ASSERT_EQ(song.size(), QSize(720, 576));
  // The bitmaps must not remain beside the finished JPEGs.
  EXPECT_FALSE(fs::exists(folder() + G("封面.bmp")));
  EXPECT_FALSE(fs::exists(folder() + "Song.bmp"));
  // The cover at quality 100, the track pictures at 96.
  const auto bytes = [&](const char* name) { return *fs::read_file(folder() + G(name), 1 << 24); };
  EXPECT_EQ(testing::quantisation_of(bytes("封面.jpg")), testing::quantisation_at(100));
  EXPECT_EQ(testing::quantisation_of(bytes("Song.jpg")), testing::quantisation_at(96));
  QRect title = track_area();
  // The cover is made without the track title, so it differs from a track picture just where the
  // title stands.
  EXPECT_GT(mean_difference(cover, other, title), 5.0);  // the title is there
  EXPECT_GT(mean_difference(song, other, title), 1.0);   // and differs per track
  // The two areas meet the title's rectangle without overlapping it: bottom() is its last row, so
  // the lower area starts one row further down. The allowance of 1.5 covers the different JPEG
  // qualities.
  QRect above(0, 0, 720, title.top()), below(0, title.bottom() + 1, 720, 576 - title.bottom() - 1);
  for (const QRect& r : {above, below}) EXPECT_LT(mean_difference(cover, song, r), 1.5);
  // The run keeps the last title, shows the track label again, hides the
  // handles and asks before opening the folder.
  EXPECT_EQ(m.track_label().caption, "Other");
  EXPECT_TRUE(m.track_label().visible);
  EXPECT_EQ(host.calls.front(), "top");
  EXPECT_EQ(host.calls.back(), "events");
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "untop"), host.calls.end());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(gbk_to_utf8(dialogs.messages[0].text), "背景图片制作完成，是否立即查看？");
  EXPECT_EQ(gbk_to_utf8(dialogs.messages[0].title), "提示：");
  EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_TRUE(shell.opened.empty());
  // A run without tracks still ends with the question, and Yes opens the folder.
  run(PictureMode::NoBackground, {}, {}, MessageAnswer::Yes);
  EXPECT_EQ(shell.opened, std::vector<std::string>{folder()});
}

TEST_F(TrackPictures, ModeFourShowsThePictureAndItsStripWithoutLabels) {
  m.set_size(720, 576);
  // On a canvas 576 high, a strip of 149 begins at row 576 - 149 = 427. The areas compared below
  // stop at 420 and resume at 435, which leaves out the seam that JPEG blurs.
  QImage strip(720, 149, QImage::Format_ARGB32);
  strip.fill(QColor(255, 0, 0));
  m.set_logo(CanvasKind::Picture, strip);
  std::vector<std::string> pool = {picture("pics/One.png", Qt::green)};
  run(PictureMode::TrackPicture, {"/m/One.dts"}, pool);
  QImage one = out("One.jpg"), cover = out("封面.jpg");
  QImage green(720, 576, QImage::Format_RGB32), red(720, 576, QImage::Format_RGB32);
  green.fill(Qt::green), red.fill(Qt::red);
  EXPECT_LT(mean_difference(one, green, QRect(0, 0, 720, 420)), 3.0);  // no labels
  EXPECT_LT(mean_difference(one, red, QRect(0, 435, 720, 141)), 3.0);   // the strip
  // The cover still shows the design canvas with the album title.
  EXPECT_GT(mean_difference(cover, green, QRect(0, 0, 720, 420)), 50.0);
  // The picture canvas is shown for the track pictures and must give way to the design canvas when
  // the run ends.
  EXPECT_TRUE(m.canvas(CanvasKind::Design).shown);
  EXPECT_FALSE(m.canvas(CanvasKind::Picture).shown);
}

TEST_F(TrackPictures, PoolModesPutTheTracksPictureOrKeepTheLastOne) {
  std::vector<std::string> pool = {picture("p/A.png", Qt::red), picture("p/B.png", Qt::blue)};
  m.set_picture(CanvasKind::Design, QImage(QString::fromStdString(picture("g.png", Qt::gray))));
  // In turn on the same designer: each run starts from what the last left.
  struct {
    PictureMode mode;
    const char* track;
    std::vector<std::string> pool;
    CanvasKind canvas;
    QRgb background;
  } cases[] = {
      {PictureMode::TrackBackground, "/m/B.wav", pool, CanvasKind::Design, qRgb(0, 0, 255)},
      {PictureMode::TrackBackground, "/m/C.wav", pool, CanvasKind::Design, qRgb(0, 0, 255)},
      {PictureMode::RandomBackground, "/m/C.wav", {}, CanvasKind::Design, qRgb(0, 0, 255)},
      {PictureMode::RandomBackground, "/m/C.wav", {pool[0]}, CanvasKind::Design, qRgb(255, 0, 0)},
      {PictureMode::TrackPicture, "/m/B.wav", pool, CanvasKind::Picture, qRgb(0, 0, 255)},
      {PictureMode::SingleBackground, "/m/A.wav", pool, CanvasKind::Design, qRgb(255, 0, 0)},
  };
  for (const auto& c : cases) {
    run(c.mode, {c.track}, c.pool);
    // This reads the model's picture and not the JPEG, so the colour must match exactly.
    EXPECT_EQ(m.canvas(c.canvas).picture.pixel(1, 1), c.background) << c.track;
    EXPECT_EQ(m.track_label().caption, std::string(c.track).substr(3, 1));
  }
}

}  // namespace
}  // namespace lum
