#pragma once
#include <string>

namespace lumt {

// Fails when `output` names the very file `input` is (writing it would
// destroy the source while it is read).
void refuse_same_file(const std::string& input, const std::string& output);

}  // namespace lumt
