#pragma once
// What a design is, as the disc window compares it with the design it opened
// with before it lets a change go unsaved.
#include <string>

#include "designer/designer_model.h"

namespace lum {

// The labels and pictures; not the handles, the selection or the stacking
// order, and not the track title's caption, which the track box and every
// picture run set.
std::string design_fingerprint(const DesignerModel& designer);

}  // namespace lum
