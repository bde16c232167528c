#pragma once
#include <string>

#include "core/i_tool_runner.h"
#include "core/tool_command.h"
#include "probe/stream_info.h"

namespace lum {

// "<tools>tranzcode.exe" "<path>" /im
ToolCommand tranzcode_probe_command(const std::string& tools_folder, const std::string& path);

// Asks Tranzcode about a DTSWAV candidate (see is_dtswav_candidate) and
// corrects `format` and `channels` of eac3to's `info` where it reports them.
// True when the file holds more than two channels: a multichannel DTSWAV.
bool probe_with_tranzcode(IToolRunner& runner, const std::string& tools_folder,
                          const std::string& path,
                          StreamInfo& info);

}  // namespace lum
