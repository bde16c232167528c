#pragma once
// What a command of the main window works with. The window fills it with the
// application's pieces and its own widgets' adapters; tests fill it with
// scripted stand-ins.
#include <string>

#include "core/i_dialogs.h"
#include "core/i_shell.h"
#include "core/i_tool_runner.h"
#include "core/i_work_panel.h"
#include "core/installed_apps.h"
#include "core/work_paths.h"
#include "musiclist/music_list.h"

namespace lum {

struct CommandContext {
  const WorkPaths& paths;
  const InstalledApps& apps;
  bool& command_running;  // a long command is under way (LongCommand)
  MusicList& list;
  IWorkPanel& panel;
  IDialogs& dialogs;
  IShell& shell;
  IToolRunner& runner;
  std::string program_folder;  // folder of the running program, ends with "/"
};

}  // namespace lum
