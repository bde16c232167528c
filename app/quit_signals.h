#pragma once
// The desktop and the terminal ask a program to end with signals (SIGTERM
// at logout or from a task manager, SIGINT from Ctrl+C, SIGHUP when the
// terminal goes). They reach the interface thread as a call, so that the
// program can stop its work and end the way its quit button does.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace lum {

class QuitOnSignals : public QObject {
 public:
  // `quit` runs on this thread after each such signal. One at a time.
  explicit QuitOnSignals(std::function<void()> quit);
  ~QuitOnSignals() override;
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

 private:
  std::function<void()> quit_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace lum
