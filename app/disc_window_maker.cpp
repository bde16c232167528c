/*
 * Makes a disc from what the disc window holds. make_disc_from_window puts the window's command
 * context, a DiscWindowMaker as its view and the tool helpers into one DiscMakerContext and runs
 * make_disc on it. While that call runs, an event filter on the window turns closing into a stop
 * request.
 */
#include "app/disc_window_maker.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include "app/disc_window.h"
#include "app/work_panel.h"
#include "disc/admission_tools.h"
#include "disc/make_disc.h"

namespace lum {

namespace {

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
    c_.runner.request_stop();
    // A close event starts out accepted, so it has to be ignored for the window to stay open;
    // returning true keeps Escape from the window's own handling.
    event->ignore();
    return true;
  }

 private:
  DiscWindow& window_;
  const CommandContext& c_;
};

}  // namespace

DiscWindowMaker::DiscWindowMaker(DiscWindow& window)
    : w_(window), stage_(window.designer(), window, window.designer_memory().picture_pool) {}

DiscOptions DiscWindowMaker::options() { return w_.options(); }

IWorkPanel& DiscWindowMaker::info_panel() { return *w_.info_panel(); }

void DiscWindowMaker::pause(int ms) {
  // A local event loop instead of a sleep keeps the window painting and lets a close or Escape
  // reach the filter during the wait. A stop asked for then does not shorten the pause.
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void make_disc_from_window(DiscWindow& window, ISurCodeEncoder& surcode,
                           const std::string& backgrounds_record) {
  const CommandContext& c = window.context();
  // Declared after c, which it refers to, and alive until make_disc has returned; its destructor
  // then gives the window its normal closing back.
  StopOnClose stop(window, c);
  DiscWindowMaker view(window);
  ToolTrackProbe probe(c.paths.tools_folder());
  ToolTrackConverter converter(surcode, c.paths);
  FileSystemCopier copier;
  DiscMakerContext ctx{c.paths,    c.apps,    c.command_running, window.track_paths(),
                       view,       c.dialogs, c.shell,           c.runner,
                       probe,      converter, copier,            window.templates(),
                       backgrounds_record};
  make_disc(ctx);
}

}  // namespace lum
