#pragma once
#include <string_view>

namespace lum {

// The two template containers, made from disc/project_templates at build
// time: DVD-lab projects for 1 to 99 tracks, discWelder ones for 1 to 192.
std::string_view dal_template_container();
std::string_view wld_template_container();

}  // namespace lum
