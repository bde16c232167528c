// DVD-lab PRO stand-in: opens a ".dal" project and writes a DVD-Video image.
#include <QCoreApplication>

#include "core/encoding.h"
#include "project/dvdlab_backgrounds.h"
#include "window/dvdlab_window.h"
#include "window/stand_in_program.h"

int main(int argc, char** argv) {
  return lumauth::run_stand_in(
      argc, argv,
      {"dvdlabpro.exe", lum::ProjectFamily::DvdLab, lumauth::make_dvd_video_image, [] {
         return std::make_unique<lumauth::DvdLabWindow>(lum::dvdlab_backgrounds_folder(
             lum::from_qstring(QCoreApplication::applicationDirPath()) + "/"));
       }});
}
