#pragma once
// The probes compare what the tools print after this normalisation, so that
// "44.1 kHz", "44.1kHz" and full-width forms read alike.
#include <string>
#include <string_view>

namespace lum {

// Removes ASCII and full-width blanks (line breaks stay), then lower-cases,
// then turns full-width characters into half-width ones — in that order.
std::string normalise_report(std::string_view report);

}  // namespace lum
