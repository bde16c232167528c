#pragma once
// The whole of either stand-in's main(): the command line read, then the
// image written without a window, or the window opened (with the project).
#include <functional>
#include <memory>

#include "window/project_window.h"

namespace lumauth {

struct StandIn {
  const char* program;  // the executable's name, for messages
  lum::ProjectFamily family;
  std::function<ImageResult(const AuthoringDisc&, const ImageRun&)> job;
  // Called once the application exists.
  std::function<std::unique_ptr<ProjectWindow>()> make_window;
};

// Returns the process's exit status.
int run_stand_in(int argc, char** argv, const StandIn& stand_in);

}  // namespace lumauth
