// The search for a DTS stream inside a WAV's data (and the decode of its
// first frame when a sync word turns up).
#include "common/dts_wav_source.h"
#include "common/tool_failure.h"
#include "common/wav_header.h"
#include "fuzz_input_file.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
  (void)quiet;
  fuzz::InputFile file(data, size);
  if (!file.ok()) return 0;
  try {
    if (auto header = lumt::read_wav_header(file.path()))
      (void)lumt::find_dts_in_wav(file.path(), *header);
  } catch (const lumt::ToolFailure&) {
  }
  return 0;
}
