// Writes a discWelder project's DVD-Audio image without its DVD-Video zone,
// as the stand-in's --image does otherwise: what imaging the audio zone
// alone costs (bench/dvd_audio_image.sh times it).
//   bench_authoring_audio_zone_image <project.wld> <image.iso>
#include <QGuiApplication>
#include <cstdio>

#include "core/encoding.h"
#include "model/authoring_disc.h"
#include "model/dvd_audio_image.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s project.wld image.iso\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const lumauth::OpenResult opened =
      lumauth::open_authoring_disc(lum::utf8_to_gbk(argv[1]), lum::ProjectFamily::DiscWelder);
  if (!opened.disc) {
    std::fprintf(stderr, "%s\n", opened.error.c_str());
    return 1;
  }
  lumauth::ImageRun run;
  run.image = lum::utf8_to_gbk(argv[2]);
  const lumauth::ImageResult r = lumauth::make_dvd_audio_zone_image(*opened.disc, run);
  if (!r.ok) std::fprintf(stderr, "%s\n", r.error.c_str());
  return r.ok ? 0 : 1;
}
