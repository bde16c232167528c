// Renders the main window and the disc window offscreen into PNG files (in
// the test's working folder) so their look can be checked by eye, and checks
// that each picture shows what its name says.
#include <QDir>
#include <QImage>
#include <QPixmap>

#include "app/disc_window.h"
#include "app/fonts.h"
#include "app/window_fixture.h"
#include "core/encoding.h"
#include "musiclist/music_commands.h"

namespace lum::testing {
namespace {

class Screenshot : public WindowTest {};

// The share of pixels that differ between two pictures of one size.
double share_of_changed_pixels(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  long changed = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) changed += x.pixel(col, row) != y.pixel(col, row);
  return static_cast<double>(changed) / (static_cast<double>(x.width()) * x.height());
}

TEST_F(Screenshot, WritesTheMainWindowToPng) {
  use_program_fonts();
  open_window(tmp.path() + "out/");
  window->show();
  QApplication::processEvents();
  QPixmap empty = window->grab();
  const QString dir = QDir::currentPath();
  ASSERT_TRUE(empty.save(dir + "/main_window.png"));

  // The same window with a few rows and the progress panel showing.
  std::vector<std::string> files;
  for (const char* name : {"01 晴天.wav", "02 七里香.flac", "03 Hotel California.dts"})
    files.push_back(tmp.write(G(std::string("music/") + name), std::string(1572864, 'x')));
  add_music_files(app->list(), window->list_view_port(), files);
  window->work_panel().show();
  window->work_panel().set_text(G("02 七里香 正在转换格式，请稍候……"));
  QApplication::processEvents();
  ASSERT_TRUE(window->grab().save(dir + "/main_window_busy.png"));

  QImage image = empty.toImage();
  EXPECT_EQ(image.width(), 940);
  EXPECT_EQ(image.height(), 630);
  // The busy picture shows the rows and the panel where the empty one does not.
  const QImage busy(dir + "/main_window_busy.png"), saved(dir + "/main_window.png");
  ASSERT_EQ(saved.size(), busy.size());
  EXPECT_GT(share_of_changed_pixels(saved, busy), 0.02);
}

// The disc window as the make-disc button opens it, with two tracks.
TEST_F(Screenshot, WritesTheDiscWindowToPng) {
  use_program_fonts();
  open_window(tmp.path() + "out/");
  DesignerMemory memory;
  DiscWindow disc(window->context(), {G("/music/01 晴天.wav"), G("/music/02 七里香.flac")}, memory,
                  window.get());
  disc.show();
  QApplication::processEvents();
  QPixmap shot = disc.grab();
  ASSERT_TRUE(shot.save(QDir::currentPath() + "/disc_window.png"));
  EXPECT_EQ(shot.size(), QSize(940, 630));

  // The picture canvas, as the last picture mode shows it, carries the kind's banner.
  disc.designer().show_canvas(CanvasKind::Design, false);
  disc.designer().show_canvas(CanvasKind::Picture, true);
  QApplication::processEvents();
  const QImage picture_canvas = disc.grab().toImage();
  ASSERT_TRUE(picture_canvas.save(QDir::currentPath() + "/disc_window_picture_canvas.png"));
  // The other canvas with its banner is not the design canvas.
  EXPECT_GT(share_of_changed_pixels(shot.toImage(), picture_canvas), 0.05);
}

}  // namespace
}  // namespace lum::testing
