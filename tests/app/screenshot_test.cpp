// Renders the main window offscreen into main_window.png (in the test's
// working folder) so its look can be checked by eye.
#include <QDir>
#include <QImage>
#include <QPixmap>

#include "app/disc_window.h"
#include "app/fonts.h"
#include "core/encoding.h"
#include "app/window_fixture.h"
#include "musiclist/music_commands.h"

namespace lum::testing {
namespace {

class Screenshot : public WindowTest {};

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
  add_music_files(window->list(), window->list_view_port(), files);
  window->work_panel().show();
  window->work_panel().set_text(G("02 七里香 正在转换格式，请稍候……"));
  QApplication::processEvents();
  ASSERT_TRUE(window->grab().save(dir + "/main_window_busy.png"));

  QImage image = empty.toImage();
  EXPECT_EQ(image.width(), 940);
  EXPECT_EQ(image.height(), 630);
}

// The disc window as the make-disc button opens it, with two tracks.
TEST_F(Screenshot, WritesTheDiscWindowToPng) {
  use_program_fonts();
  open_window(tmp.path() + "out/");
  window->state().disc_track_paths = {G("/music/01 晴天.wav"), G("/music/02 七里香.flac")};
  DiscWindow disc(window->context(), window.get());
  disc.show();
  QApplication::processEvents();
  QPixmap shot = disc.grab();
  ASSERT_TRUE(shot.save(QDir::currentPath() + "/disc_window.png"));
  EXPECT_EQ(shot.size(), QSize(940, 630));

  // The picture canvas, as the last picture mode shows it, carries the kind's banner.
  disc.designer().show_canvas(CanvasKind::Design, false);
  disc.designer().show_canvas(CanvasKind::Picture, true);
  QApplication::processEvents();
  ASSERT_TRUE(disc.grab().save(QDir::currentPath() + "/disc_window_picture_canvas.png"));
}

}  // namespace
}  // namespace lum::testing
