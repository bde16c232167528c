#include "app/disc_window_adapter.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include "app/disc_window.h"
#include "app/work_panel.h"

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
    event->ignore();
    return true;
  }

 private:
  DiscWindow& window_;
  const CommandContext& c_;
};

}  // namespace

DiscWindowAdapter::DiscWindowAdapter(DiscWindow& window)
    : w_(window), stage_(window.designer(), window, window.designer_memory().picture_pool) {}

DiscOptions DiscWindowAdapter::options() { return w_.options(); }

IWorkPanel& DiscWindowAdapter::info_panel() { return *w_.info_panel(); }

void DiscWindowAdapter::pause(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void make_disc_from_window(DiscWindow& window, const std::function<void(IDiscWindow&)>& make) {
  StopOnClose stop(window, window.context());
  DiscWindowAdapter view(window);
  make(view);
}

}  // namespace lum
