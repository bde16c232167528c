/*
 * Chains three GBK text helpers into the one spelling both report parsers search.
 */
#include "probe/report_text.h"

#include "core/gbk_text.h"

namespace lum {

std::string normalise_report(std::string_view report) {
  return text::to_half_width(text::to_lower(text::remove_blanks(report)));
}

}  // namespace lum
