// The window benchmarks run inside a widget application, offscreen unless a
// platform is chosen, with the program's fonts, as the windows they measure
// are made in the program.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/fonts.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  lum::use_program_fonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
