#pragma once
// The output formats' description lines, carried inside the program.
#include <string>
#include <string_view>
#include <vector>

namespace lum {

// The fixed description text of the output formats (GBK), lines joined by
// "\r\n", and its split into `format_descriptions`.
std::string format_description_text();
std::vector<std::string> split_format_descriptions(std::string_view text);

}  // namespace lum
