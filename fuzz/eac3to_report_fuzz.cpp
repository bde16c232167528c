// eac3to's report as the probe reads it, and the numbers taken from it.
#include <cmath>
#include <string_view>

#include "probe/eac3to_report.h"
#include "probe/stream_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view report(reinterpret_cast<const char*>(data), size);
  for (std::string_view path : {"/m/a.wav", "/m/a.ape"}) {
    lum::StreamInfo info = lum::parse_eac3to_report(report, path);
    (void)lum::channel_count_of(info);
    const long long hz = lum::sample_rate_hz_of(info);
    if (hz < 0) __builtin_trap();
  }
  return 0;
}
