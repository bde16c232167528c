// Writes a discWelder project's DVD-Audio image without its DVD-Video zone,
// as the stand-in's --image does otherwise: what imaging the audio zone
// alone costs (bench/dvd_audio_image.sh times it). With --check, checks
// such an image instead, as the stand-in checks every image it makes: each
// track decoded from its sectors and compared with its source.
//   bench_authoring_audio_zone_image [--check] <project.wld> <image.iso>
#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "core/encoding.h"
#include "model/authoring_disc.h"
#include "model/dvd_audio_image.h"

int main(int argc, char** argv) {
  const bool check = argc == 4 && std::string(argv[1]) == "--check";
  if (argc != 3 + int(check)) {
    std::fprintf(stderr, "usage: %s [--check] project.wld image.iso\n", argv[0]);
    return 2;
  }
  const char* project = argv[1 + int(check)];
  const char* image = argv[2 + int(check)];
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const lumauth::OpenResult opened =
      lumauth::open_authoring_disc(lum::utf8_to_gbk(project), lum::ProjectFamily::DiscWelder);
  if (!opened.disc) {
    std::fprintf(stderr, "%s\n", opened.error.c_str());
    return 1;
  }
  lumauth::ImageRun run;
  run.image = lum::utf8_to_gbk(image);
  const lumauth::ImageResult r = check ? lumauth::check_dvd_audio_zone_image(*opened.disc, run)
                                       : lumauth::make_dvd_audio_zone_image(*opened.disc, run);
  if (!r.ok) std::fprintf(stderr, "%s\n", r.error.c_str());
  return r.ok ? 0 : 1;
}
