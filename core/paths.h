#pragma once
// Path helpers over GBK texts. Folder texts that are joined with names end
// with the separator; joining is plain concatenation.
#include <string>
#include <string_view>

namespace lum {

inline constexpr char kSep = '/';
inline constexpr std::string_view kSepText = "/";

// The text after the last separator (empty when the path ends with one).
std::string file_name_of(std::string_view path);
// The path up to and including its last separator; empty when there is none.
std::string folder_of(std::string_view path);
// The last dot-separated piece of the file name, lower case, half width.
std::string extension_of(std::string_view path);
// The text between the last separator and the last dot.
std::string base_name_of(std::string_view path);
// The folder text with one separator appended unless it already ends with one.
std::string with_trailing_separator(std::string_view folder);

}  // namespace lum
