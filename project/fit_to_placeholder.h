#pragma once
#include <string>
#include <string_view>

namespace lum {

// `text` brought to exactly the byte length of `placeholder` (both GBK): a
// shorter text is padded with blanks; a longer one keeps whole characters
// while fewer than length - 1 bytes are kept, then blanks fill it up. So a
// long text ends in one blank, unless its last kept character is a two-byte
// one ending exactly at the last byte. A character is never split.
std::string fit_to_placeholder(std::string_view placeholder, std::string_view text);

}  // namespace lum
