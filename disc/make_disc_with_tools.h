#pragma once
// Making a disc with the program's own tools: the console tools probe and
// convert the tracks, SurCode MLP encodes MLP, the file system copies.
#include <string>
#include <vector>

#include "convert/i_surcode_encoder.h"
#include "disc/i_disc_window.h"
#include "musiclist/command_context.h"
#include "project/template_library.h"

namespace lum {

// Makes the disc of `window`'s options from `track_paths` (see make_disc);
// returns the project file written, or empty when no disc was made.
// `backgrounds_record` lists the pictures copied into DVD-lab PRO's
// Backgrounds folder.
std::string make_disc_with_tools(const CommandContext& c, IDiscWindow& window,
                                 const std::vector<std::string>& track_paths,
                                 const TemplateLibrary& templates, ISurCodeEncoder& surcode,
                                 const std::string& backgrounds_record);

}  // namespace lum
