#pragma once
// Small source files shared by the tool tests, made once per test run.
#include <string>

namespace toolstest {

struct SourceFiles {
  std::string cd_wav;      // stereo, 44.1 kHz, 16 bit, 1 s
  std::string wav51;       // 5.1, 48 kHz, 24 bit, 1 s
  std::string wav71;       // 7.1, 48 kHz, 24 bit, 1 s
  std::string flac96;      // stereo, 96 kHz, 24 bit, 1 s
  std::string noise16;     // stereo noise, 44.1 kHz, 16 bit, 2 s (for lossless coders)
  std::string dts_cd_core; // 5.1 DTS core at 44.1 kHz, 1234.8 kbit/s (fits 14-bit CD packing)
  std::string dts_cd_core16; // 5.1 DTS core at 44.1 kHz, 1411.2 kbit/s (fits 16-bit CD packing)
  std::string dtswav14le;  // DTS music-CD WAV: 14-bit words, little-endian
  std::string dir;
};

const SourceFiles& sources();

}  // namespace toolstest
