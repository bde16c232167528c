#include "probe/eac3to_probe.h"

#include "probe/eac3to_report.h"

namespace lum {

ToolCommand eac3to_probe_command(const GlobalState& state, const std::string& path) {
  return ToolCommand{state.tools_folder() + "eac3to.exe", {path}, ""};
}

void probe_with_eac3to(IToolRunner& runner, const GlobalState& state, const std::string& path,
                       StreamInfo& info) {
  info = StreamInfo{};
  info = parse_eac3to_report(runner.run(eac3to_probe_command(state, path), true), path);
}

}  // namespace lum
