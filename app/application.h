#pragma once
// The program for its whole run, apart from any window (as a media
// organiser keeps its application object free of widgets): where it works,
// which applications it found, the music list, the platform (registry store,
// shell, tool runner), the designer's memory and the SurCode encoder. The
// main window builds its widgets over it and hands each command the pieces
// it uses; tests build one over scratch folders.
#include <memory>
#include <string>
#include <vector>

#include "convert/surcode_encoding.h"
#include "core/i_dialogs.h"
#include "core/i_work_panel.h"
#include "core/installed_apps.h"
#include "core/work_paths.h"
#include "designer/designer_memory.h"
#include "disc/i_disc_window.h"
#include "musiclist/command_context.h"
#include "musiclist/music_list.h"
#include "platform/platform.h"
#include "project/template_library.h"

namespace lum {

class Application {
 public:
  explicit Application(PlatformPaths paths);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The start-up steps: the format descriptions, the drive root, the
  // installed applications, the console tools, and the output folder (asked
  // through `dialogs` when none is stored).
  void start(IDialogs& dialogs);
  // The toolbar's 输出文件夹: asks for another output folder.
  void choose_output_folder(IDialogs& dialogs);

  const WorkPaths& paths() const { return paths_; }
  const InstalledApps& apps() const { return apps_; }
  const std::vector<std::string>& format_descriptions() const { return format_descriptions_; }
  MusicList& list() { return list_; }
  Platform& platform() { return platform_; }
  DesignerMemory& designer_memory() { return designer_memory_; }

  // The SurCode encoder of conversions, reporting to the main window's work
  // panel, which the window hands in once it has built it.
  void set_work_panel(IWorkPanel& panel);
  ISurCodeEncoder& surcode() { return *surcode_; }
  // An encoder reporting elsewhere: the disc window's information frame.
  SurCodeEncoder surcode_reporting_to(IWorkPanel& panel);

  // A long command is under way: the list's rows are its work, so the list
  // is not edited until it ends.
  bool command_running() const { return command_running_; }

  // What a command works with; `panel` and `dialogs` are the window's.
  CommandContext context(IWorkPanel& panel, IDialogs& dialogs);
  // Where the pictures copied into DVD-lab PRO's Backgrounds folder are listed.
  std::string backgrounds_record() const;

  // The disc window's make button: makes the disc of `window`'s options from
  // `track_paths`; SurCode MLP reports to the window's information frame.
  // Returns the project file written, or empty when no disc was made.
  std::string make_disc(const CommandContext& c, IDiscWindow& window,
                        const std::vector<std::string>& track_paths,
                        const TemplateLibrary& templates);

 private:
  WorkPaths paths_;
  InstalledApps apps_;
  std::vector<std::string> format_descriptions_;
  bool command_running_ = false;
  MusicList list_;
  Platform platform_;
  DesignerMemory designer_memory_;
  std::unique_ptr<ISurCodeEncoder> surcode_;
};

}  // namespace lum
