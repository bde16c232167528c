#pragma once
// Where the file system has no unnamed files, a console tool writes each
// output into a hidden ".lumt-<its process number>-XXXXXX.part" beside it
// and removes that file itself when it fails (tools/README.md). A tool that
// is killed cannot: the runner removes what it left.
#include <sys/types.h>

#include "core/tool_command.h"

namespace lum {

// Removes the unfinished outputs of process `pid` in the folders of
// `command`'s files. The number removed.
int remove_unfinished_outputs(const ToolCommand& command, pid_t pid);

}  // namespace lum
