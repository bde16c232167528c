#pragma once
#include <string>

#include "musiclist/command_context.h"

namespace lum {

// The new path of the file of list row `row_number` (1-based): same folder,
// a running number of at least two digits, the tidied title, and the
// extension in lower case. "/m/03 - my song.WAV" in row 2 gives
// "/m/02.My song.wav".
std::string tidied_track_path(const std::string& path, int row_number);

// The "整理名称" command: after a confirmation, renames the file of every row
// (checked or not) to its tidied path and shows the new path. A rename never
// replaces a file; when it fails (file missing, name taken, no access) the
// row keeps its old path, so it never points at another file.
void tidy_track_names(CommandContext& ctx);

}  // namespace lum
