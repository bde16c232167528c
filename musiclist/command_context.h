#pragma once
// What a command of the main window works with. The window fills it with its
// own widgets' adapters; tests fill it with scripted stand-ins.
#include <string>

#include "core/global_state.h"
#include "core/i_dialogs.h"
#include "core/i_shell.h"
#include "core/i_tool_runner.h"
#include "core/i_work_panel.h"
#include "musiclist/music_list.h"

namespace lum {

struct CommandContext {
  GlobalState& state;
  MusicList& list;
  IWorkPanel& panel;
  IDialogs& dialogs;
  IShell& shell;
  IToolRunner& runner;
  std::string program_folder;  // folder of the running program, ends with "/"
};

}  // namespace lum
