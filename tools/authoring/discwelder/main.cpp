// discWelder CHROME stand-in: opens a ".wld" project and writes an ISO 9660
// + UDF image of the disc folder.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

extern "C" {
#include <libavutil/log.h>
}

#include "window/discwelder_window.h"
#include "window/command_line.h"

int main(int argc, char** argv) {
  // Failures are told in our own words; the libraries stay quiet.
  av_log_set_level(AV_LOG_QUIET);
  const lumauth::CommandLine line = lumauth::parse_command_line(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "discWelderCHROMEII.exe: error: %s\n", line.error.c_str());
    return 2;
  }
  if (!line.image.empty()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return lumauth::run_image_command(line, lum::ProjectFamily::DiscWelder,
                                      "discWelderCHROMEII.exe", lumauth::make_folder_image);
  }
  QApplication app(argc, argv);
  lumauth::DiscWelderWindow window;
  window.show();
  if (!line.project.empty()) window.open_project(line.project);
  return app.exec();
}
