#pragma once
// The two SurCode encoders (CD Pro DTS and MLP), which have no command line
// and are driven through their windows. Each call is true only when the
// encoder counted to its total and the output is complete; otherwise the
// output and the encoder's leftovers are gone.
#include <string>

namespace lum {

class ISurCodeEncoder {
 public:
  virtual ~ISurCodeEncoder() = default;
  // Writes output_root + "DTS(CD)/" + title + ".wav".
  virtual bool encode_dts(const std::string& source, const std::string& title) = 0;
  // Writes output_root + "MLP(DVD-Audio)/" + title + ".mlp".
  virtual bool encode_mlp(const std::string& source, const std::string& title,
                          long long sample_rate_hz) = 0;
};

// Until the window automation exists, no SurCode encoder runs: the caller
// finds no output and the track fails, as when the encoder is not installed.
class UnavailableSurCodeEncoder : public ISurCodeEncoder {
 public:
  bool encode_dts(const std::string&, const std::string&) override { return false; }
  bool encode_mlp(const std::string&, const std::string&, long long) override { return false; }
};

}  // namespace lum
