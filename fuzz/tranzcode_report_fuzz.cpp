// Tranzcode's report as the probe reads it, over what eac3to said before.
#include <string_view>

#include "probe/eac3to_report.h"
#include "probe/tranzcode_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view report(reinterpret_cast<const char*>(data), size);
  lum::StreamInfo info =
      lum::parse_eac3to_report("WAV, 2.0 channels, 0:00:01, 16 bits, 1411kbps, 44.1kHz\r\n", "/m/a.wav");
  (void)lum::is_dtswav_candidate("/m/a.wav", info);
  (void)lum::apply_tranzcode_report(report, info);
  return 0;
}
