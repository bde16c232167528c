#include "app/startup.h"

#include <QApplication>
#include <QFont>

#include "app/application.h"
#include "app/fonts.h"
#include "app/main_window.h"
#include "app/qt_texts.h"
#include "app/quit_signals.h"
#include "app/skin.h"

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

  write_skin_library("");
  // The picture boxes draw PNG pictures with their transparency through Qt
  // itself, so no picture kit needs starting before the windows.

  Application app(Platform::system_paths());
  MainWindow window(app);
  prepare_main_window(window, "");
  window.show();
  // Asked to end from outside, the program stops its work as its quit
  // button does rather than dying with tools and half-written files left.
  QuitOnSignals quit_signals([&window] { window.quit_without_asking(); });
  // The browser box reloads when the window first becomes active.
  return qt.exec();
}

}  // namespace lum
