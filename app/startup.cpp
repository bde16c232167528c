#include "app/startup.h"

#include <QApplication>
#include <QFont>

#include "app/app_discovery.h"
#include "app/app_info.h"
#include "app/fonts.h"
#include "app/global_setup.h"
#include "app/main_window.h"
#include "app/qt_texts.h"
#include "app/skin.h"
#include "app/tool_provisioning.h"
#include "app/work_folders.h"
#include "core/paths.h"
#include "resources/encoder_archive.h"

namespace lum {

void prepare_main_window(MainWindow& window, const std::string& skin_folder) {
  GlobalState& state = window.state();

  write_skin_sheet(skin_folder);
  SkinH_AttachEx(skin_folder + "skin.she", "");

  // The list takes file drops from its own construction on (its drop
  // target "拖放对象").

  state.format_descriptions = split_format_descriptions(format_description_text());
  state.format_help_page = app_info::kFormatHelpPage;

  // The user's home folder plays the part of the program's drive root.
  state.drive_root = with_trailing_separator(window.platform().paths().home);

  discover_external_apps(state, window.platform());
  provision_encoder_tools(state, window.platform(), encoder_archive());

  establish_work_folders(state, window.dialogs(), window.platform().program_folder(), false);
}

int run_program(int argc, char** argv) {
  GlobalState state;  // empty, released with the window at exit

  QApplication app(argc, argv);
  use_chinese_qt_texts(app);
  use_program_fonts();

  write_skin_library("");
  // The picture boxes draw PNG pictures with their transparency through Qt
  // itself, so no picture kit needs starting before the windows.

  MainWindow window(std::move(state), Platform::system_paths());
  prepare_main_window(window, "");
  window.show();
  // The browser box reloads when the window first becomes active.
  return app.exec();
}

}  // namespace lum
