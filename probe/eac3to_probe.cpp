/*
 * Builds the eac3to command line for one music file, runs it through the tool runner and turns the
 * printed report into stream fields.
 */
#include "probe/eac3to_probe.h"

#include "probe/eac3to_report.h"

namespace lum {

ToolCommand eac3to_probe_command(const std::string& tools_folder, const std::string& path) {
  return ToolCommand{tools_folder + "eac3to.exe", {path}, ""};
}

void probe_with_eac3to(IToolRunner& runner, const std::string& tools_folder,
                       const std::string& path,
                       StreamInfo& info) {
  info = StreamInfo{};
  info = parse_eac3to_report(runner.run(eac3to_probe_command(tools_folder, path), true), path);
}

}  // namespace lum
