// eac3to stand-in: with one file, a one-line stream report; with an input,
// an output and options, a conversion into the format the output names.
#include <cstdio>
#include <string>
#include <vector>

#include "common/media_source.h"
#include "common/output_guard.h"
#include "common/pipeline.h"
#include "common/same_file.h"
#include "common/tool_failure.h"
#include "common/tool_main.h"
#include "eac3to/conversion_request.h"
#include "eac3to/output_kind.h"
#include "eac3to/stream_report.h"

int main(int argc, char** argv) {
  return lumt::run_tool("eac3to", [&] {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) lumt::fail("usage: eac3to input [output [options]]");
    if (args.size() == 1) {
      std::printf("%s\n", lumt::stream_report(args[0]).c_str());
      return;
    }
    const lumt::ConversionRequest req = lumt::parse_conversion(args);
    lumt::check_output_extension(req.output);
    lumt::require_writable_folder(req.output);
    lumt::refuse_same_file(req.input, req.output);
    lumt::MediaSource source(req.input);
    lumt::OutputGuard guard;
    lumt::run_pipeline(source, req.mix, [&](const lumt::SourceFormat& src) {
      return lumt::make_output_sink(req, src, guard);
    });
    guard.commit();
  });
}
