#pragma once
// The two authoring programs a disc's project is made for, one row each:
// everything the disc maker, the main window and the stand-ins decide by
// program reads its row instead of asking which program it is.
#include <string>

#include "core/app_kind.h"

namespace lum {

// The authoring application that opens a kind's project.
enum class ProjectFamily { DvdLab, DiscWelder };

struct AuthoringProgram {
  ProjectFamily family;
  const char* name;               // as the user knows it: "DVD-lab PRO"
  AppKind app;                    // where it is found
  const char* project_extension;  // ".dal" or ".wld"
  const char* install_question;   // UTF-8, asked when it is missing
  // A track's audio path in the project template (GBK placeholder).
  std::string (*track_path_placeholder)(int number);
  // The cover's path in the template; null where the project names no cover
  // (DVD-lab finds it under its fixed name beside the tracks).
  const std::string& (*cover_placeholder)();
  // Track pictures get a path of their own in the project (discWelder); else
  // the program finds them by the track's name in the pictures folder.
  bool names_track_pictures;
  // Shows track pictures from its own Backgrounds folder (DVD-lab), so the
  // disc maker copies them there as well.
  bool reads_backgrounds_folder;
  // Its image goes beside the disc folder rather than into it.
  bool image_beside_disc_folder;
};

const AuthoringProgram& authoring_program(ProjectFamily family);

}  // namespace lum
