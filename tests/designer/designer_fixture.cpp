/*
 * Averages the absolute red, green and blue differences of two images over a rectangle whose
 * bottom and right edges count, so tests can bound how far pictures differ; an empty rectangle
 * gives 0.
 */
#include "designer_fixture.h"

#include <cstdlib>

namespace lum::designer_test {

double mean_difference(const QImage& a, const QImage& b, const QRect& area) {
  double sum = 0;
  long n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
      n += 3;
    }
  return n ? sum / n : 0;
}

}  // namespace lum::designer_test
