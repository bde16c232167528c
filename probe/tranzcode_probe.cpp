/*
 * Runs Tranzcode on one file and lets the report parser amend the stream fields an earlier probe
 * filled, passing its multichannel verdict straight through.
 */
#include "probe/tranzcode_probe.h"

#include "probe/tranzcode_report.h"

namespace lum {

ToolCommand tranzcode_probe_command(const std::string& tools_folder, const std::string& path) {
  return ToolCommand{tools_folder + "tranzcode.exe", {path}, " /im"};
}

bool probe_with_tranzcode(IToolRunner& runner, const std::string& tools_folder,
                          const std::string& path,
                          StreamInfo& info) {
  return apply_tranzcode_report(runner.run(tranzcode_probe_command(tools_folder, path), true), info);
}

}  // namespace lum
