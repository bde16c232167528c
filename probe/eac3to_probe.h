#pragma once
#include <string>

#include "core/i_tool_runner.h"
#include "core/tool_command.h"
#include "probe/stream_info.h"

namespace lum {

// "<tools>eac3to.exe" "<path>": with no options the tool only reports.
ToolCommand eac3to_probe_command(const std::string& tools_folder, const std::string& path);

// Runs eac3to on the file and overwrites `info` with what it reported. Never
// fails: fields the report did not give stay empty.
void probe_with_eac3to(IToolRunner& runner, const std::string& tools_folder,
                       const std::string& path,
                       StreamInfo& info);

}  // namespace lum
