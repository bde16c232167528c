#pragma once
// What both stand-ins accept on their command line:
//   <exe> [project]                  open the window (with the project)
//   <exe> project --image out.iso    write the image without a window; the
//                                    exit status is 0 only when it is complete
//   <exe> --check image.iso          play an image made before, as a player
//                                    does; 0 only when every step holds
//   <exe> --burn image.iso --drive D [--simulate] [--blank]
//                                    check the image as --check does, burn
//                                    it on drive D (a burner such as
//                                    /dev/sr0, or a file: stdio:/path) and
//                                    verify the disc; --blank agrees to
//                                    blank a rewritable disc that holds data
#include <functional>
#include <optional>
#include <string>

#include "model/disc_image.h"

namespace lumauth {

struct CommandLine {
  std::string project;  // GBK, may be empty
  std::string image;    // GBK, empty: open the window
  std::string check;    // GBK: the image to check, no project
  std::string burn;     // GBK: the image to burn, no project
  std::string drive;    // UTF-8 as typed: where to burn it
  bool simulate = false;
  bool blank = false;
  std::string error;    // UTF-8, when the arguments make no sense
};

CommandLine parse_command_line(int argc, char** argv);

// Opens the project, writes the image with `job`, prints "progress N" lines
// and the outcome on stderr. Returns the exit status.
// Plays `line.check`'s DVD-Video zone and prints each step on stdout, the
// outcome on stderr. Returns the exit status.
int run_check_command(const CommandLine& line, const char* program);

// Checks `line.burn` as run_check_command does, then burns it on
// `line.drive` and verifies the disc, telling its progress on stderr.
// Returns the exit status.
int run_burn_command(const CommandLine& line, const char* program);

int run_image_command(const CommandLine& line, lum::ProjectFamily family, const char* program,
                      const std::function<ImageResult(const AuthoringDisc&, const ImageRun&)>& job);

}  // namespace lumauth
