#pragma once
// How the program comes up: skin library, the application, its main window,
// the window's creation steps, the event loop.
#include <string>

namespace lum {

class MainWindow;

// The main window's creation steps, run once before it is first shown: the
// skin, then the application's start (Application::start), which may ask the
// user for the output folder.
// `skin_folder` is where Skin.dll and skin.she go: the program's own-files
// folder (tests pass a temporary one).
void prepare_main_window(MainWindow& window, const std::string& skin_folder);

// The whole run; returns when the main window has been closed.
int run_program(int argc, char** argv);

}  // namespace lum
