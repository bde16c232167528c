/*
 * Drives the designer's background and logo commands against a model, with dialogs that answer
 * from prepared lists. An answer is queued before the command that should use it, and a dialog
 * that finds none counts as cancelled. The checks then read the model's canvases and
 * background_file, the files written, and the dialogs' own record of titles, filters and messages.
 * choose_picture_mode() also fills a pool of picture files owned by its caller, which the last
 * test follows from call to call.
 */
#include "designer/background_commands.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "designer/default_background.h"
#include "designer_fixture.h"

namespace lum {
namespace {

struct Backgrounds : ::testing::Test, designer_test::DesignerSandbox {
  // Returns 0 for a canvas without a picture. An opaque pixel has alpha 255, so no painted colour
  // can be taken for it.
  QRgb centre() const {
    const QImage& p = m.canvas(CanvasKind::Design).picture;
    return p.isNull() ? 0 : p.pixel(p.width() / 2, p.height() / 2);
  }
};

TEST_F(Backgrounds, ChangeBackgroundSetsThePictureAndRemembersTheName) {
  std::string blue = picture("blue.bmp", Qt::blue);
  dialogs.open_answers = {{blue}};
  change_background(m, dialogs);
  EXPECT_EQ(centre(), qRgb(0, 0, 255));
  EXPECT_EQ(m.background_file, blue);
  ASSERT_EQ(dialogs.open_dialogs.size(), 1u);
  EXPECT_EQ(gbk_to_utf8(dialogs.open_dialogs[0].filter), "图片文件|*.bmp;*.jpg;*.gif;*.jpge");
  EXPECT_EQ(gbk_to_utf8(dialogs.open_dialogs[0].title), "输入保存文件名：");
  // Cancelled: the picture stays, the dialog holds no name any more.
  change_background(m, dialogs);
  EXPECT_EQ(centre(), qRgb(0, 0, 255));
  EXPECT_EQ(m.background_file, "");
}

// The ending is compared without regard to case, and ".jpg" is added to a name that lacks it, even
// after another ending: "cover4.png" becomes "cover4.png.jpg".
TEST_F(Backgrounds, SavePictureExtensionRuleAndHiddenHandles) {
  m.place_handles();
  struct {
    const char* name;
    const char* written;
  } cases[] = {{"cover", "cover.jpg"},
               {"cover2.jpg", "cover2.jpg"},
               {"cover3.JPG", "cover3.JPG"},
               {"cover4.png", "cover4.png.jpg"}};
  for (const auto& c : cases) {
    dialogs.save_answers = {tmp.path() + c.name};
    save_canvas_picture(m, dialogs, host, tmp.path());
    QImage img(QString::fromStdString(tmp.path() + c.written));
    EXPECT_EQ(img.size(), QSize(720, 576)) << c.name;
    // The model keeps the name as chosen, "cover" and not "cover.jpg".
    EXPECT_EQ(m.background_file, tmp.path() + c.name);
  }
  EXPECT_FALSE(fs::exists(tmp.path() + "cover4.png"));
  for (const auto& h : m.handles()) EXPECT_FALSE(h.shown);
  EXPECT_EQ(dialogs.save_dialogs[0].start_folder, tmp.path() + G("背景") + "/");
  EXPECT_EQ(gbk_to_utf8(dialogs.save_dialogs[0].filter), "图片文件|*.jpg");
  // Cancelled: nothing written, the name forgotten.
  save_canvas_picture(m, dialogs, host, tmp.path());
  EXPECT_EQ(m.background_file, "");
}

TEST_F(Backgrounds, LogoGoesOnBothStripsAndClearingKeepsIt) {
  QImage png(720, 150, QImage::Format_ARGB32);
  // Half-transparent, so the alpha of 128 read back below shows that loading keeps transparency.
  png.fill(QColor(255, 0, 0, 128));
  std::string logo = tmp.path() + "logo.png";
  ASSERT_TRUE(png.save(QString::fromStdString(logo)));
  clear_logo(m);
  change_logo(m, dialogs);  // cancelled
  EXPECT_FALSE(m.canvas(CanvasKind::Design).logo_shown);
  EXPECT_FALSE(m.canvas(CanvasKind::Picture).logo_shown);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(gbk_to_utf8(dialogs.messages[0].title), "提示");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(gbk_to_utf8(dialogs.open_dialogs[0].filter), "图片文件|*.png;");

  dialogs.open_answers = {{logo}};
  change_logo(m, dialogs);
  for (auto k : {CanvasKind::Design, CanvasKind::Picture}) {
    EXPECT_TRUE(m.canvas(k).logo_shown);
    EXPECT_EQ(qAlpha(m.canvas(k).logo.pixel(3, 3)), 128);
  }
  clear_logo(m);
  EXPECT_FALSE(m.canvas(CanvasKind::Design).logo.isNull());
}

TEST_F(Backgrounds, PlainModesClearOrPutTheDefault) {
  std::vector<std::string> pool = {"old"};
  // An 8 by 8 picture goes in first, so the size of 720 by 540 below proves that it was replaced.
  m.set_picture(CanvasKind::Design, QImage(8, 8, QImage::Format_RGB32));
  EXPECT_EQ(choose_picture_mode(m, PictureMode::SingleBackground, {"/t/a.dts"}, pool, dialogs,
                                nullptr),
            PictureMode::SingleBackground);
  EXPECT_EQ(m.canvas(CanvasKind::Design).picture.size(), QSize(720, 540));
  EXPECT_EQ(m.canvas(CanvasKind::Design).picture, default_background());
  choose_picture_mode(m, PictureMode::NoBackground, {"/t/a.dts"}, pool, dialogs, nullptr);
  EXPECT_TRUE(m.canvas(CanvasKind::Design).picture.isNull());
  EXPECT_EQ(pool, std::vector<std::string>{"old"});
  // Without tracks the pool modes ask for nothing.
  choose_picture_mode(m, PictureMode::TrackBackground, {}, pool, dialogs, nullptr);
  // `calls` covers the whole test, so the two plain modes have not opened a dialog either.
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(Backgrounds, TrackModesNeedAPicturePerTrack) {
  // Pictures match tracks by file name without folder and extension, and subfolders count:
  // "pics/sub/02 Two.gif" serves "/m/02 Two.dts". Nothing matches "03 Three".
  picture("pics/01 One.jpg", Qt::red);
  picture("pics/sub/02 Two.gif", Qt::green);
  std::vector<std::string> tracks = {"/m/01 One.dts", "/m/03 Three.dts", "/m/02 Two.dts"};
  std::vector<std::string> pool;
  m.set_picture(CanvasKind::Design, default_background());

  dialogs.folder_answers = {tmp.path() + "pics"};
  // A single track without a match is enough to refuse the mode. The result is then NoBackground,
  // yet the old picture stays and the pool already holds the two files found.
  EXPECT_EQ(choose_picture_mode(m, PictureMode::TrackBackground, tracks, pool, dialogs, nullptr),
            PictureMode::NoBackground);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(gbk_to_utf8(dialogs.messages[0].text),
            "【/m/03 Three.dts】没查到匹配图片！（注意：图片文件名和和曲目文件名一定要一致）");
  EXPECT_EQ(gbk_to_utf8(dialogs.folder_prompts[0]), "请选择曲目图片目录");
  EXPECT_EQ(m.canvas(CanvasKind::Design).picture, default_background());  // kept
  EXPECT_EQ(pool.size(), 2u);

  // Takes out "03 Three", the second entry, so each track left has a picture.
  tracks.erase(tracks.begin() + 1);
  dialogs.folder_answers = {tmp.path() + "pics"};
  EXPECT_EQ(choose_picture_mode(m, PictureMode::TrackPicture, tracks, pool, dialogs, nullptr),
            PictureMode::TrackPicture);
  // Random mode takes any pool, also an empty one from a cancelled chooser.
  EXPECT_EQ(choose_picture_mode(m, PictureMode::RandomBackground, tracks, pool, dialogs, nullptr),
            PictureMode::RandomBackground);
  // The cancelled chooser clears the two entries left by the call before, and the message count
  // stays at one because this mode asks for no matches.
  EXPECT_TRUE(pool.empty());
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace lum
