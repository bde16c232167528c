#include "window/stand_in_program.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

extern "C" {
#include <libavutil/log.h>
}

#include "window/command_line.h"
#include "window/interrupts.h"

namespace lumauth {

int run_stand_in(int argc, char** argv, const StandIn& stand_in) {
  // Failures are told in our own words; the libraries stay quiet.
  av_log_set_level(AV_LOG_QUIET);
  const CommandLine line = parse_command_line(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s: error: %s\n", stand_in.program, line.error.c_str());
    return 2;
  }
  if (!line.check.empty()) {
    QCoreApplication app(argc, argv);
    return run_check_command(line, stand_in.program);
  }
  if (!line.burn.empty()) {
    QCoreApplication app(argc, argv);
    return run_burn_command(line, stand_in.program);
  }
  if (!line.image.empty()) {
    // Pictures are drawn, never shown: no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return run_image_command(line, stand_in.family, stand_in.program, stand_in.job);
  }
  QApplication app(argc, argv);
  const std::unique_ptr<ProjectWindow> window = stand_in.make_window();
  window->show();
  if (!line.project.empty()) window->open_project(line.project);
  // A signal closes the window as the user would: a running image is
  // cancelled first, and the window closes once it has stopped.
  catch_interrupts();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!interrupted()) return;
    watch.stop();
    window->close();
  });
  watch.start(100);
  const int status = app.exec();
  end_by_interrupt();
  return status;
}

}  // namespace lumauth
