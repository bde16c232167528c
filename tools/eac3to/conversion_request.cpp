/*
 * Sorts the command line in one pass, so options may stand before, between or after the file
 * names. An option sets a field of the request at once; other arguments are collected in order,
 * and the count is checked at the end.
 */
#include "eac3to/conversion_request.h"

#include <algorithm>
#include <cctype>

#include "common/tool_failure.h"

namespace lumt {

ConversionRequest parse_conversion(const std::vector<std::string>& args) {
  ConversionRequest req;
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    // A lone "-" is too short to be an option and counts as a file name.
    if (arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    std::string opt = arg.substr(1);
    // The unsigned char parameter matters: tolower() is undefined for negative values, which a
    // plain char can hold.
    std::transform(opt.begin(), opt.end(), opt.begin(), [](unsigned char c) { return std::tolower(c); });
    if (opt == "down6") req.mix.at_most_6 = true;
    else if (opt == "down16") req.to_16_bits = true;
    else if (opt == "downstereo") req.mix.to_stereo = true;
    else if (opt == "downdpl") req.mix.to_dpl = true;
    else if (opt == "mixlfe") req.mix.mix_lfe = true;
    else if (opt == "phaseshift") req.mix.phase_shift = true;
    else if (opt == "resampleto44100") req.resample_to = 44100;
    else if (opt == "resampleto48000") req.resample_to = 48000;
    else if (opt == "resampleto96000") req.resample_to = 96000;
    else if (opt == "1536") req.dvd_dts = true;
    else if (opt == "448") req.ac3_448 = true;
    else fail("unsupported option: " + arg);
  }
  if (files.size() != 2) fail("expected one input and one output file");
  req.input = files[0];
  req.output = files[1];
  return req;
}

}  // namespace lumt
