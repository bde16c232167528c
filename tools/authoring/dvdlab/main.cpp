// DVD-lab PRO stand-in: opens a ".dal" project and writes a DVD-Video image.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

extern "C" {
#include <libavutil/log.h>
}

#include "core/encoding.h"
#include "window/dvdlab_window.h"
#include "window/command_line.h"

int main(int argc, char** argv) {
  // Failures are told in our own words; the libraries stay quiet.
  av_log_set_level(AV_LOG_QUIET);
  const lumauth::CommandLine line = lumauth::parse_command_line(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "dvdlabpro.exe: error: %s\n", line.error.c_str());
    return 2;
  }
  if (!line.image.empty()) {
    // Pictures are drawn, never shown: no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return lumauth::run_image_command(line, lum::ProjectFamily::DvdLab, "dvdlabpro.exe",
                                      lumauth::make_dvd_video_image);
  }
  QApplication app(argc, argv);
  lumauth::DvdLabWindow window(lum::from_qstring(QCoreApplication::applicationDirPath()) +
                               "/Backgrounds/");
  window.show();
  if (!line.project.empty()) window.open_project(line.project);
  return app.exec();
}
