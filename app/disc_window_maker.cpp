#include "app/disc_window_maker.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QImage>
#include <QTimer>

#include "app/disc_window.h"
#include "app/work_panel.h"
#include "designer/canvas_render.h"
#include "designer/picture_pool.h"
#include "disc/admission_tools.h"
#include "disc/make_disc.h"

namespace lum {

namespace {

CanvasKind kind_of(DiscCanvas c) {
  return c == DiscCanvas::Design ? CanvasKind::Design : CanvasKind::Picture;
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

void DiscWindowMaker::hide_handles() { w_.designer().hide_handles(); }

void DiscWindowMaker::set_always_on_top(bool on) { w_.set_always_on_top(on); }

void DiscWindowMaker::show_canvas(DiscCanvas canvas) {
  DesignerModel& m = w_.designer();
  m.show_canvas(CanvasKind::Design, canvas == DiscCanvas::Design);
  m.show_canvas(CanvasKind::Picture, canvas == DiscCanvas::Picture);
}

void DiscWindowMaker::set_track_label_visible(bool visible) {
  DesignerModel& m = w_.designer();
  m.track_label().visible = visible;
  m.notify();
}

void DiscWindowMaker::set_track_caption(const std::string& caption) {
  DesignerModel& m = w_.designer();
  m.track_label().caption = caption;
  m.notify();
}

void DiscWindowMaker::set_canvas_picture(DiscCanvas canvas, const std::string& picture) {
  // A picture that cannot be read clears the canvas, as 批量做图 does: the
  // previous track's background must not pass for this track's.
  w_.designer().set_picture(kind_of(canvas), read_picture_file(picture));
}

bool DiscWindowMaker::capture_canvas(DiscCanvas canvas, const std::string& bmp_path) {
  // Rendered from the designer's model, as the canvas paints itself.
  return lum::capture_canvas(w_.designer(), kind_of(canvas), bmp_path);
}

std::string DiscWindowMaker::random_picture() {
  return pick_random_picture(w_.context().state.picture_pool);
}

std::string DiscWindowMaker::track_picture(const std::string& source_path) {
  return find_track_picture(w_.context().state.picture_pool, source_path);
}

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
