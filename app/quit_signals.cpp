/*
 * Carries quit signals from a signal handler to the event loop over a socket pair, where a
 * notifier drains the bytes and calls quit_.
 */
#include "app/quit_signals.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace lum {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The handler only writes the signal's number here (a write is safe in a
// handler); the interface thread reads it.
int pipe_ends[2] = {-1, -1};

void on_signal(int number) {
  // write() may change errno, which the interrupted code might be about to read.
  const int saved = errno;
  const char byte = static_cast<char>(number);
  (void)!::write(pipe_ends[1], &byte, 1);
  errno = saved;
}

}  // namespace

QuitOnSignals::QuitOnSignals(std::function<void()> quit) : quit_(std::move(quit)) {
  // Non-blocking ends let the drain loop stop when empty and keep the handler from hanging. On
  // failure the signals keep their previous handling.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe_ends) != 0) return;
  notifier_ = new QSocketNotifier(pipe_ends[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    while (::read(pipe_ends[0], bytes, sizeof bytes) > 0) {
    }
    if (quit_) quit_();
  });
  struct sigaction action {};
  action.sa_handler = on_signal;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int s : kSignals) ::sigaction(s, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals() {
  // Handlers go before the descriptors they write to are closed.
  for (const int s : kSignals) ::signal(s, SIG_DFL);
  delete notifier_;
  for (int& fd : pipe_ends) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace lum
