#pragma once
#include <string>

#include "core/i_dialogs.h"
#include "core/i_shell.h"

namespace lum {

// Opens a folder or file the user asked to see. Where nothing can open it (no
// desktop opener, or one that finds no program for it), a message names the
// path so that the user can open it by hand.
void open_or_tell(IShell& shell, IDialogs& dialogs, const std::string& path);

}  // namespace lum
