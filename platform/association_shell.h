#pragma once
// The shell's "open": the program that the registry store associates with the
// target's extension (HKEY_CLASSES_ROOT ".ext" -> program key ->
// "shell\open\command"), else xdg-open. Programs are executed directly with
// the target as an argument, never through a command interpreter, and are
// left to run on their own.
#include <chrono>
#include <string>
#include <vector>

#include "core/i_shell.h"
#include "platform/registry_store.h"

namespace lum {

// Splits an open command (an executable path, possibly in double quotes, then
// arguments) into an argument vector, with "%1" replaced by the target. An
// unquoted path with blanks is the shortest blank-ended prefix that names an
// existing file. When the command has no "%1", the target is added as the
// last argument. Empty when the command names no executable. GBK in and out.
std::vector<std::string> split_open_command(const std::string& command,
                                            const std::string& target);

// The argument vector of the program associated with the target's extension;
// empty when there is none or it is not named by an absolute path.
std::vector<std::string> associated_command(RegistryStore& registry, RegistryView view,
                                            const std::string& target);

// Starts a program (argument vector in UTF-8, the first an absolute path or a
// name found on PATH) in a session of its own; no child is left to reap. A
// non-empty `working_folder` (UTF-8) becomes its current folder. True when the
// program was executed and, when `settle` is given, did not end with a
// failure within that time (waiting that long at most while it runs).
bool start_detached(const std::vector<std::string>& argv, const std::string& working_folder = {},
                    std::chrono::milliseconds settle = {});

// How long the desktop's opener is given to say it found nothing to open with.
constexpr std::chrono::milliseconds kOpenerSettle{2000};

class AssociationShell : public IShell {
 public:
  // `view` is where the program writes its associations (the 64-bit view on
  // a 64-bit system); the other view is consulted after it.
  AssociationShell(RegistryStore& registry, RegistryView view);
  bool open(const std::string& target) override;

 private:
  RegistryStore& registry_;
  RegistryView view_;
};

}  // namespace lum
