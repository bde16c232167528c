#pragma once
#include <string>
#include <vector>

#include "common/mix_options.h"

namespace lumt {

// One conversion as the command line asks for it.
struct ConversionRequest {
  std::string input;
  std::string output;
  MixOptions mix;
  bool to_16_bits = false;
  int resample_to = 0;   // 0 = keep the source rate
  bool dvd_dts = false;  // -1536
  bool ac3_448 = false;  // -448
};

// Parses [input, output, options...]; fails on an option we do not know.
ConversionRequest parse_conversion(const std::vector<std::string>& args);

}  // namespace lumt
