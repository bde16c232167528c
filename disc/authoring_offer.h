#pragma once
// A disc's project is opened by its authoring program: when that is missing,
// the disc maker offers to install it before making the disc.
#include "core/i_dialogs.h"
#include "core/i_shell.h"
#include "core/installed_apps.h"
#include "project/authoring_program.h"

namespace lum {

// True when `program` was found; otherwise asks whether to install it (Yes
// opens the help page) and gives false. Making goes on either way.
bool offer_authoring_program(const InstalledApps& apps, IDialogs& dialogs, IShell& shell,
                             const AuthoringProgram& program);

}  // namespace lum
