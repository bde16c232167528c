#pragma once
// The template projects the program carries, one per track count, composed
// here and packed into the two containers when the program is built.
#include <string>

#include "project/project_format.h"

namespace lum {

// A DVD-lab project for `tracks` tracks: menu pages of 16 buttons, then one
// screen per track with album title, song title, credit and audio.
ProjectFile dal_template(int tracks);
// A discWelder project for `tracks` tracks: the twelve cover references,
// menu pages of 16 buttons, then each track with title, audio and picture.
ProjectFile wld_template(int tracks);

// What each of the twelve cover references of a discWelder project is for.
const char* wld_cover_use(int index);

// All entries of a family, packed and joined by the delimiter; empty when an
// entry cannot be written or holds the delimiter.
std::string build_template_container(ProjectFamily family);

}  // namespace lum
