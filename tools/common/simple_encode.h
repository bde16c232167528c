#pragma once
#include <string>

#include "common/encoded_file_sink.h"

namespace lumt {

// Decodes `input` and writes it to `output` with `spec`; layout, rate and
// bits left unset in `spec` follow the source. Removes the output on failure.
void encode_file(const std::string& input, const std::string& output, EncodingSpec spec);

}  // namespace lumt
