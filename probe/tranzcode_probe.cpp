#include "probe/tranzcode_probe.h"

#include "probe/tranzcode_report.h"

namespace lum {

ToolCommand tranzcode_probe_command(const GlobalState& state, const std::string& path) {
  return ToolCommand{state.tools_folder() + "tranzcode.exe", {path}, " /im"};
}

bool probe_with_tranzcode(IToolRunner& runner, const GlobalState& state, const std::string& path,
                          StreamInfo& info) {
  return apply_tranzcode_report(runner.run(tranzcode_probe_command(state, path), true), info);
}

}  // namespace lum
