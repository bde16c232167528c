#pragma once
// The pieces of global state that the main window's creation sets up.
#include <string>
#include <string_view>
#include <vector>

namespace lum {

// Root of the drive that holds a program in the Windows-style folder
// `program_folder` (no trailing separator): its first piece followed by "\".
// E:\a\b\c gives E:\, and E: gives E:\ as well. On this system the home
// folder takes the drive root's place; this rule stays for Windows paths.
std::string drive_root_of(std::string_view program_folder);

// The fixed description text of the output formats (GBK), lines joined by
// "\r\n", and its split into `format_descriptions`.
std::string format_description_text();
std::vector<std::string> split_format_descriptions(std::string_view text);

}  // namespace lum
