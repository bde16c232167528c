// One track picture as the batch command makes it: the track label's caption
// changes, the design canvas (720 by 589 with a background, a logo strip and
// styled labels) is captured into a 720 by 576 BMP and converted into a JPEG
// at quality 96. Goal: under 30 ms per picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "core/encoding.h"
#include "designer/canvas_render.h"
#include "designer/default_background.h"
#include "designer/designer_model.h"
#include "designer/picture_quality.h"

namespace {

void BM_OneTrackPicture(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  bool placed = false;
  lum::DesignerModel m{placed};
  m.set_size(720, 589);
  m.set_picture(lum::CanvasKind::Design, lum::default_background());
  QImage logo(720, 150, QImage::Format_ARGB32);
  logo.fill(QColor(255, 255, 255, 90));
  m.set_logo(lum::CanvasKind::Design, logo);
  m.change_label(m.album_label().id, [](lum::DesignLabel& l) { l.effect = 3; });
  m.change_label(m.track_label().id, [](lum::DesignLabel& l) { l.effect = 2; });
  int n = 0;
  for (auto _ : state) {
    std::string title = lum::G("第") + std::to_string(++n) + lum::G("首 曲目名称");
    m.change_label(m.track_label().id, [&](lum::DesignLabel& l) { l.caption = title; });
    lum::capture_canvas(m, lum::CanvasKind::Design, folder + "t.bmp");
    bool ok = lum::bmp_to_jpeg(folder + "t.bmp", folder + "t.jpg", lum::kBatchTrackPictureQuality);
    if (!ok) state.SkipWithError("no JPEG written");
  }
}
BENCHMARK(BM_OneTrackPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
