// Nero AAC encoder stand-in: AAC-LC in an MP4 (.m4a) file, through FFmpeg.
//   neroAacEnc -if in.wav -of out.m4a [-br bits_per_second] [-lc]
#include <string>

#include "common/simple_encode.h"
#include "common/tool_failure.h"
#include "common/tool_main.h"

int main(int argc, char** argv) {
  return lumt::run_tool("neroAacEnc", [&] {
    std::string in, out;
    long long bit_rate = 0;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      // An option that needs a value but stands last matches none of the branches that take one,
      // so it ends in the unsupported-option failure.
      const bool has_value = i + 1 < argc;
      if (arg == "-if" && has_value) in = argv[++i];
      else if (arg == "-of" && has_value) out = argv[++i];
      else if (arg == "-br" && has_value) bit_rate = std::atoll(argv[++i]);
      else if (arg == "-lc") continue;
      else lumt::fail("unsupported option: " + arg);
    }
    if (in.empty() || out.empty()) lumt::fail("usage: neroAacEnc -if input.wav -of output.m4a [-br bps] [-lc]");
    // atoll turns text without leading digits into 0, so "-br abc" counts as no rate given;
    // negative rates and 1 to 7999 are refused.
    if (bit_rate < 0 || (bit_rate > 0 && bit_rate < 8000)) lumt::fail("unsupported bit rate");
    lumt::EncodingSpec spec;
    spec.muxer = "ipod";
    spec.encoder = "aac";
    // Zero means no rate was chosen, which gives 192000.
    spec.bit_rate = bit_rate > 0 ? bit_rate : 192000;
    lumt::encode_file(in, out, spec);
  });
}
