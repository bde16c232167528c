#pragma once
#include <string>

namespace lumt {

// The extension of the last path component, lower case, without the dot;
// "" when there is none.
std::string lower_extension(const std::string& path);

}  // namespace lumt
