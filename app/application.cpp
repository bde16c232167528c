/*
 * Keeps the program's long-lived state and lends it to the commands. start() fills the paths and
 * the found applications, and context() and surcode_reporting_to() then pass these same members
 * on. start() therefore comes before any command, and set_work_panel() before surcode() is used.
 */
#include "app/application.h"

#include "app/app_discovery.h"
#include "app/app_info.h"
#include "app/global_setup.h"
#include "app/tool_provisioning.h"
#include "app/work_folders.h"
#include "core/paths.h"
#include "disc/make_disc_with_tools.h"
#include "resources/encoder_archive.h"

namespace lum {

Application::Application(PlatformPaths paths) : platform_(std::move(paths)) {}

Application::~Application() = default;

void Application::start(IDialogs& dialogs) {
  format_descriptions_ = split_format_descriptions(format_description_text());
  apps_.install_help_page = app_info::kFormatHelpPage;

  // The user's home folder plays the part of the program's drive root.
  paths_.drive_root = with_trailing_separator(platform_.paths().home);

  discover_external_apps(apps_, platform_);
  // Takes paths_ with drive_root already set, so it must stay below that assignment.
  provision_encoder_tools(paths_, platform_, encoder_archive());
  establish_work_folders(paths_, dialogs, platform_.own_files_folder(), false);
}

void Application::choose_output_folder(IDialogs& dialogs) {
  establish_work_folders(paths_, dialogs, platform_.own_files_folder(), true);
}

void Application::set_work_panel(IWorkPanel& panel) {
  // surcode() dereferences this pointer, which is null until a panel has been handed in.
  surcode_ = std::make_unique<SurCodeEncoder>(surcode_reporting_to(panel));
}

SurCodeEncoder Application::surcode_reporting_to(IWorkPanel& panel) {
  return SurCodeEncoder(SurCodeContext{paths_, apps_, panel, platform_.runner(), platform_});
}

CommandContext Application::context(IWorkPanel& panel, IDialogs& dialogs) {
  return CommandContext{paths_,  apps_,  command_running_,    list_,
                        panel,   dialogs, platform_.shell(), platform_.runner(),
                        platform_.own_files_folder()};
}

std::string Application::backgrounds_record() const {
  // The name is appended directly, relying on folder_of keeping its trailing separator: "/a/b.reg"
  // gives "/a/disc-backgrounds.txt".
  return folder_of(platform_.paths().registry_file) + "disc-backgrounds.txt";
}

std::string Application::make_disc(const CommandContext& c, IDiscWindow& window,
                                   const std::vector<std::string>& track_paths,
                                   const TemplateLibrary& templates) {
  // A separate encoder for this one disc: it reports to the disc window and leaves surcode_ on the
  // main window's panel.
  SurCodeEncoder surcode = surcode_reporting_to(window.info_panel());
  return make_disc_with_tools(c, window, track_paths, templates, surcode, backgrounds_record());
}

}  // namespace lum
