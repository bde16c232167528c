#include "app/startup.h"

#include <QApplication>
#include <QFont>
#include <filesystem>

#include "app/application.h"
#include "app/command_line_files.h"
#include "app/fonts.h"
#include "app/main_window.h"
#include "app/qt_texts.h"
#include "app/quit_signals.h"
#include "app/skin.h"
#include "core/encoding.h"

namespace lum {

void prepare_main_window(MainWindow& window, const std::string& skin_folder) {
  write_skin_sheet(skin_folder);
  SkinH_AttachEx(skin_folder + "skin.she", "");

  // The list takes file drops from its own construction on (its drop
  // target "拖放对象").

  window.app().start(window.dialogs());
}

int run_program(int argc, char** argv) {
  QApplication qt(argc, argv);
  use_chinese_qt_texts(qt);
  use_program_fonts();

  Application app(Platform::system_paths());
  // The skin goes where the program keeps its own files: beside a program
  // run from its own folder, in the user's folder for an installed one.
  const std::string own_files = app.platform().own_files_folder();
  std::error_code ignored;
  std::filesystem::create_directories(gbk_to_utf8(own_files), ignored);
  write_skin_library(own_files);
  // The picture boxes draw PNG pictures with their transparency through Qt
  // itself, so no picture kit needs starting before the windows.

  MainWindow window(app);
  prepare_main_window(window, own_files);
  window.show();
  // Files named on the command line (a desktop's "open with", a drop on the
  // program's icon) join the list as files dropped on it do.
  const auto files =
      command_line_files(argc, argv, std::filesystem::current_path(ignored).native());
  if (!files.empty()) window.files_dropped(files);
  // Asked to end from outside, the program stops its work as its quit
  // button does rather than dying with tools and half-written files left.
  QuitOnSignals quit_signals([&window] { window.quit_without_asking(); });
  // The browser box reloads when the window first becomes active.
  return qt.exec();
}

}  // namespace lum
