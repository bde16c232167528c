// LAME stand-in on libmp3lame: lame in.wav out.mp3 [-b kbps]
// Constant bit rate; mono stays mono, anything wider is folded to stereo.
#include <string>
#include <vector>

#include "common/simple_encode.h"
#include "common/tool_failure.h"
#include "common/tool_main.h"

// Options and file names may come in any order; everything is checked before encoding starts.
int main(int argc, char** argv) {
  return lumt::run_tool("lame", [&] {
    std::vector<std::string> files;
    int kbps = 128;
    for (int i = 1; i < argc; ++i) {
      std::string arg = argv[i];
      // Accepts -b192 as well as -b 192. A value that is not a number becomes 0 through atoi and
      // is refused by the rate table below. A final -b without a value ends up as an unsupported
      // option.
      if (arg.rfind("-b", 0) == 0 && arg.size() > 2) {
        kbps = std::atoi(arg.c_str() + 2);
      } else if (arg == "-b" && i + 1 < argc) {
        kbps = std::atoi(argv[++i]);
      } else if (arg.size() > 1 && arg[0] == '-') {
        lumt::fail("unsupported option: " + arg);
      } else {
        files.push_back(arg);
      }
    }
    static const int kRates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    bool valid = false;
    for (int r : kRates) valid = valid || r == kbps;
    if (!valid) lumt::fail("unsupported bit rate: " + std::to_string(kbps));
    if (files.size() != 2) lumt::fail("usage: lame input.wav output.mp3 [-b kbps]");
    lumt::EncodingSpec spec;
    spec.muxer = "mp3";
    spec.encoder = "libmp3lame";
    // The encoder takes bits per second: 128 becomes 128000.
    spec.bit_rate = kbps * 1000;
    lumt::encode_file(files[0], files[1], spec);
  });
}
