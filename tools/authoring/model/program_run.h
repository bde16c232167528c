#pragma once
// Runs one outside program (dvdauthor, spumux) from an argument
// list, never through a shell, and waits for it while watching a cancel
// flag. Its lines (stdout and stderr merged unless stdout goes to a file)
// are handed to a callback as they come, so progress can be read from them.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace lumauth {

struct ProgramRun {
  std::vector<std::string> args;  // UTF-8; args[0] is the program
  std::string stdin_file;         // UTF-8 path, or empty
  std::string stdout_file;        // UTF-8 path, or empty (then merged into the lines)
  std::string working_folder;     // UTF-8 path, or empty
  std::vector<std::pair<std::string, std::string>> environment;  // added variables
};

struct ProgramEnd {
  bool started = false;
  bool cancelled = false;
  int exit_code = -1;  // -1 when it did not exit normally
  int signal = 0;      // the signal that ended it, when one did (and not our cancel)
  std::string tail;    // the last lines it printed, for a failure message
  bool ok() const { return started && !cancelled && exit_code == 0; }
};

ProgramEnd run_program(const ProgramRun& run, const std::atomic<bool>& cancel,
                       const std::function<void(const std::string& line)>& on_line = {});

}  // namespace lumauth
