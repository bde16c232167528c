#include "app/disc_window_maker.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include "app/disc_window.h"
#include "app/picture_box.h"
#include "app/work_panel.h"
#include "core/encoding.h"
#include "disc/admission_tools.h"
#include "disc/make_disc.h"

namespace lum {

namespace {

PictureBox* canvas_of(DiscWindow& w, DiscCanvas c) {
  return c == DiscCanvas::Design ? w.design_canvas() : w.picture_canvas();
}

// The disc window is modal, so the main window's stop button cannot be
// reached while a disc is made: closing the window (or Escape) stops instead,
// ending the running tool, and the window stays open.
class StopOnClose : public QObject {
 public:
  StopOnClose(DiscWindow& window, const CommandContext& c) : window_(window), c_(c) {
    window_.installEventFilter(this);
  }
  ~StopOnClose() override { window_.removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool escape = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (watched != &window_ || (event->type() != QEvent::Close && !escape)) return false;
    c_.state.stop_requested = true;
    c_.runner.stop_running_tool();
    event->ignore();
    return true;
  }

 private:
  DiscWindow& window_;
  const CommandContext& c_;
};

}  // namespace

DiscOptions DiscWindowMaker::options() { return w_.options(); }

IWorkPanel& DiscWindowMaker::info_panel() { return *w_.info_panel(); }

void DiscWindowMaker::hide_handles() {
  for (QLabel* h : w_.handles()) h->hide();
}

void DiscWindowMaker::set_always_on_top(bool on) {
  // Changing the flags of a shown window hides it; show it again.
  const bool was_visible = w_.isVisible();
  w_.setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (was_visible) w_.show();
  if (on) {
    w_.raise();
    w_.activateWindow();
  }
}

void DiscWindowMaker::show_canvas(DiscCanvas canvas) {
  w_.design_canvas()->setVisible(canvas == DiscCanvas::Design);
  w_.picture_canvas()->setVisible(canvas == DiscCanvas::Picture);
}

void DiscWindowMaker::set_track_label_visible(bool visible) {
  w_.track_label()->setVisible(visible);
}

void DiscWindowMaker::set_track_caption(const std::string& caption) {
  w_.track_label()->setText(to_qstring(caption));
}

void DiscWindowMaker::set_canvas_picture(DiscCanvas canvas, const std::string& picture) {
  QImage image(to_qstring(picture));
  if (!image.isNull()) canvas_of(w_, canvas)->set_image(image);
}

bool DiscWindowMaker::capture_canvas(DiscCanvas canvas, const std::string& bmp_path) {
  // The canvas renders itself with its labels and logo strip, covered or not.
  QImage image = canvas_of(w_, canvas)->grab().toImage();
  if (image.isNull()) return false;
  image = image.scaled(720, 576, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_RGB888);
  return image.save(to_qstring(bmp_path), "BMP");
}

std::string DiscWindowMaker::random_picture() { return {}; }

std::string DiscWindowMaker::track_picture(const std::string&) { return {}; }

void DiscWindowMaker::pause(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void make_disc_from_window(DiscWindow& window, ISurCodeEncoder& surcode,
                           const std::string& backgrounds_record) {
  const CommandContext& c = window.context();
  StopOnClose stop(window, c);
  DiscWindowMaker view(window);
  ToolTrackProbe probe(c.runner, c.state);
  ToolTrackConverter converter(c.runner, surcode, c.state);
  FileSystemCopier copier;
  DiscMakerContext ctx{c.state, view,     c.dialogs, c.shell,             c.runner,
                       probe,   converter, copier,   window.templates(), backgrounds_record};
  make_disc(ctx);
}

}  // namespace lum
