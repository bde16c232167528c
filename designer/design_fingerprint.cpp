/*
 * Reduces a design to one string, so that two designs can be compared by comparing their strings.
 */
#include "designer/design_fingerprint.h"

#include <algorithm>
#include <vector>

#include "designer/design_file.h"

namespace lum {

std::string design_fingerprint(const DesignerModel& designer) {
  std::vector<DesignLabel> labels = designer.labels();
  // Pressing a label reorders the model's list, so sorting by id keeps the stacking order out of
  // the string.
  std::sort(labels.begin(), labels.end(), [](auto& a, auto& b) { return a.id < b.id; });
  std::string all;
  for (const DesignLabel& l : labels) {
    DesignLabel shown = l;
    if (l.id == designer.track_label().id) shown.caption.clear();
    all += label_record(shown) + (l.visible ? "+" : "-") + "\n";
  }
  for (CanvasKind k : {CanvasKind::Design, CanvasKind::Picture}) {
    const Canvas& c = designer.canvas(k);
    // Cache keys stand for the image data without reading pixels; loading the same file again
    // gives a new key.
    all += std::to_string(c.picture.cacheKey()) + "/" + std::to_string(c.logo.cacheKey()) + "\n";
  }
  return all;
}

}  // namespace lum
