#pragma once
// The make button of the disc window: asks for the disc's name and place,
// admits the tracks, makes the pictures, fills the project template, writes
// the track list, and opens the disc folder and the project.
#include <string>
#include <vector>

#include "convert/i_surcode_encoder.h"
#include "core/i_dialogs.h"
#include "core/i_shell.h"
#include "core/i_tool_runner.h"
#include "core/installed_apps.h"
#include "core/work_paths.h"
#include "disc/i_disc_window.h"
#include "disc/i_file_copier.h"
#include "disc/i_track_converter.h"
#include "disc/i_track_probe.h"
#include "project/template_library.h"

namespace lum {

struct DiscMakerContext {
  const WorkPaths& paths;
  const InstalledApps& apps;
  bool& command_running;  // a long command is under way (LongCommand)
  // The disc's tracks in disc order: every row of the music list.
  const std::vector<std::string>& track_paths;
  IDiscWindow& window;
  IDialogs& dialogs;
  IShell& shell;
  // The runner the probe and the converter use: its tools' progress moves
  // the information frame's bar. Also for the installed-application check.
  IToolRunner& runner;
  ITrackProbe& probe;
  ITrackConverter& converter;
  IFileCopier& copier;
  const TemplateLibrary& library;
  // Where the list of pictures copied into DVD-lab PRO's Backgrounds folder
  // is kept.
  std::string backgrounds_record;
};

// Returns the project file written, or empty when no disc was made.
std::string make_disc(DiscMakerContext& ctx);

}  // namespace lum
