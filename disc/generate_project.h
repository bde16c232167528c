#pragma once
// The authoring project of a disc: the template for exactly its number of
// tracks with every placeholder replaced by a text of the same byte length.
#include <string>
#include <vector>

#include "core/i_work_panel.h"
#include "disc/disc_options.h"
#include "disc/disc_track.h"
#include "project/project_buffer.h"

namespace lum {

struct ProjectRequest {
  DiscOptions options;             // kind, sound type and picture mode count here
  std::vector<DiscTrack> tracks;   // as admitted, at least one
  std::string disc_folder;         // ends with "/"
  std::string disc_name;           // the project is disc_folder + disc_name + extension
  // DVD-Audio: the cover picture relative to the disc folder, fitted to its
  // placeholder, without ".jpg".
  std::string cover_picture;
};

// The replacements that turn the template into the disc's project, in the
// order they are made. Later ones see what earlier ones put (the credit
// line is restored after the track extension changes, for instance).
std::vector<Replacement> project_replacements(const ProjectRequest& request);

// The album title a DVD-lab disc without background pictures shows; empty
// for a DTS-Audio-DVD, which keeps the template's own.
std::string menu_album_title(DiscKind kind, SoundType sound);

// disc_folder + disc_name + ".dal" or ".wld".
std::string project_file_path(const ProjectRequest& request);

// Fills `template_bytes` (the kind's template for the number of tracks) and
// writes the project, replacing an older one. Returns the project's path.
std::string generate_project(const std::string& template_bytes, const ProjectRequest& request,
                             IWorkPanel& panel);

}  // namespace lum
