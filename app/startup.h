#pragma once
// How the program comes up: global state, skin library, main window, the
// window's creation steps, the event loop.
#include <string>

namespace lum {

class MainWindow;

// The main window's creation steps, run once before it is first shown:
// skin, format descriptions and help page, drive root, installed
// applications, encoder tools, output folder (which may ask the user).
// `skin_folder` is where Skin.dll and skin.she go: empty for the current
// folder (tests pass a temporary one).
void prepare_main_window(MainWindow& window, const std::string& skin_folder);

// The whole run; returns when the main window has been closed.
int run_program(int argc, char** argv);

}  // namespace lum
