#pragma once
// What a disc window is made with in tests: the state and the music list,
// and scripted stand-ins for the work panel, dialogs, shell and tools.
#include "designer/designer_memory.h"
#include "musiclist/command_context.h"
#include "support/recording_shell.h"
#include "support/recording_work_panel.h"
#include "support/scripted_dialogs.h"
#include "support/tool_runner_doubles.h"

namespace lum::testing {

struct DiscWindowDoubles {
  WorkPaths work;
  InstalledApps apps;
  bool command_running = false;
  MusicList list;
  RecordingWorkPanel panel;
  ScriptedDialogs dialogs;
  RecordingShell shell;
  doubles::ScriptRunner runner;
  std::vector<std::string> tracks;  // the disc's, as the main window hands them over
  DesignerMemory memory;            // the designer's, kept between windows

  CommandContext context() {
    return CommandContext{work,  apps,   command_running, list,    panel,
                          dialogs, shell, runner,          "/prog/"};
  }
};

}  // namespace lum::testing
