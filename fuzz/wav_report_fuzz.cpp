// The WAV and RF64 header reader and the stream report made from it.
#include "common/tool_failure.h"
#include "common/wav_header.h"
#include "eac3to/stream_report.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputFile file(data, size);
  if (!file.ok()) return 0;
  try {
    // Only WAV headers: other inputs go to FFmpeg's probing, fuzzed elsewhere.
    if (lumt::read_wav_header(file.path())) (void)lumt::stream_report(file.path());
  } catch (const lumt::ToolFailure&) {
  }
  return 0;
}
