#pragma once
// The files named on the program's command line, as the music list takes
// them.
#include <string>
#include <vector>

namespace lum {

// argv[1..argc) as paths (GBK), each made absolute against `cwd` (the file
// system's bytes) when it is relative, without "." and ".." steps. A name is taken as it stands: it is a
// path, never an option or a command. Empty names are left out.
std::vector<std::string> command_line_files(int argc, const char* const* argv,
                                            const std::string& cwd);

}  // namespace lum
