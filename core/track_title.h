#pragma once
#include <string>
#include <string_view>

namespace lum {

// Traditional Chinese characters to their simplified forms; the text stays GBK.
std::string to_simplified_chinese(std::string_view gbk);

// The track title of a music file: its name without extension, trimmed and
// stripped of characters that are not allowed in file names. With `tidy`,
// leading numbers and marks are dropped and the first letter is capitalised.
std::string track_title_from_path(std::string_view path, bool tidy);

}  // namespace lum
