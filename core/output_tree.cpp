/*
 * Builds subfolder paths by plain concatenation, so output_root must bring its own trailing
 * separator.
 */
#include "core/output_tree.h"

#include "core/encoding.h"

namespace lum::output_tree {

std::string folder(const std::string& output_root, const char* name) {
  return output_root + G(name);
}

}  // namespace lum::output_tree
