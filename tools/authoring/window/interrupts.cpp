/*
 * Turns SIGINT and SIGTERM into a flag the program can poll, and lets the process die of the
 * signal after its cleanup.
 */
#include "window/interrupts.h"

#include <signal.h>

namespace lumauth {

namespace {

std::atomic<bool> g_interrupted{false};
volatile sig_atomic_t g_signal = 0;

void on_signal(int signal) {
  // The first signal is kept: SIGTERM after SIGINT still ends the process by SIGINT.
  if (g_signal == 0) g_signal = signal;
  g_interrupted.store(true);
}

}  // namespace

void catch_interrupts() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

const std::atomic<bool>& interrupted() { return g_interrupted; }

void end_by_interrupt() {
  const int signal = g_signal;
  if (signal == 0) return;
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace lumauth
