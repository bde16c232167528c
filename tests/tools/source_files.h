#pragma once
// Small source files shared by the tool tests, each made on first use (ctest
// runs every test in its own process, so nothing is made that is not used).
#include <string>

namespace toolstest {

class SourceFiles {
 public:
  const std::string& cd_wav() const;         // stereo, 44.1 kHz, 16 bit, 1 s
  const std::string& wav51() const;          // 5.1, 48 kHz, 24 bit, 1 s
  const std::string& wav71() const;          // 7.1, 48 kHz, 24 bit, 1 s
  const std::string& flac96() const;         // stereo, 96 kHz, 24 bit, 1 s
  const std::string& noise16() const;        // stereo noise, 44.1 kHz, 16 bit, 2 s
  const std::string& dts_cd_core() const;    // 5.1 DTS core, 44.1 kHz, 1234.8 kbit/s (fits 14-bit CD packing)
  const std::string& dts_cd_core16() const;  // 5.1 DTS core, 44.1 kHz, 1411.2 kbit/s (fits 16-bit CD packing)
  const std::string& dtswav14le() const;     // DTS music-CD WAV: 14-bit words, little-endian
};

const SourceFiles& sources();

}  // namespace toolstest
