#pragma once
// The two SurCode encoders (CD Pro DTS and MLP), which have no command line
// and are driven through their windows. Neither call reports success: the
// caller judges by the output file (exists and is not empty).
#include <string>

namespace lum {

class ISurCodeEncoder {
 public:
  virtual ~ISurCodeEncoder() = default;
  // Writes output_root + "DTS(CD)/" + title + ".wav".
  virtual void encode_dts(const std::string& source, const std::string& title) = 0;
  // Writes output_root + "MLP(DVD-Audio)/" + title + ".mlp".
  virtual void encode_mlp(const std::string& source, const std::string& title,
                          long long sample_rate_hz) = 0;
};

// Until the window automation exists, no SurCode encoder runs: the caller
// finds no output and the track fails, as when the encoder is not installed.
class UnavailableSurCodeEncoder : public ISurCodeEncoder {
 public:
  void encode_dts(const std::string&, const std::string&) override {}
  void encode_mlp(const std::string&, const std::string&, long long) override {}
};

}  // namespace lum
