#pragma once
// A main window as the program makes it, pointed at temporary folders, with
// scripted dialogs and a recording shell.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/application.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/work_folders.h"
#include "app/work_panel.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace lum::testing {

class WindowTest : public ::testing::Test {
 protected:
  TempFolder tmp;
  ScriptedDialogs dialogs;
  RecordingShell* shell = nullptr;  // owned by the application's platform
  std::unique_ptr<Application> app;  // outlives its window
  std::unique_ptr<MainWindow> window;

  std::string home() const { return tmp.path() + "home/"; }
  std::string program_folder() const { return tmp.path() + "prog/"; }
  std::string skin_folder() const { return tmp.path() + "cwd/"; }

  PlatformPaths paths() const {
    PlatformPaths p;
    p.home = home();
    p.program_path = program_folder() + "lumarest";
    p.registry_file = tmp.path() + "registry.sqlite";
    p.program_files_x86 = tmp.path() + "opt/";
    p.program_files = tmp.path() + "usr-local/";
    p.is_64bit = true;
    return p;
  }

  // Makes the window; with `stored_output` a settings file holding that
  // folder is there first, so the start asks nothing.
  void open_window(const std::string& stored_output = "") {
    tmp.make_folder("home");
    tmp.make_folder("prog");
    tmp.make_folder("cwd");
    // Tools already there: start-up does not unpack the archive again.
    tmp.write("home/Encoder/eac3to.exe", "tool");
    tmp.write("home/Encoder/Tranzcode.exe", "tool");
    if (!stored_output.empty())
      tmp.write("prog/" + std::string(kSettingsFileName), settings_bytes(stored_output));
    window.reset();
    app = std::make_unique<Application>(paths());
    window = std::make_unique<MainWindow>(*app);
    window->set_dialogs(&dialogs);
    auto recording = std::make_unique<RecordingShell>();
    shell = recording.get();
    app->platform().set_shell(std::move(recording));
    prepare_main_window(*window, skin_folder());
  }

  template <typename T>
  T* control(const char* utf8_name) const {
    return window->findChild<T*>(QString::fromUtf8(utf8_name));
  }
};

}  // namespace lum::testing
