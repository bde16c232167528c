#pragma once
// DVD-lab PRO's Backgrounds folder: the disc maker copies the disc's pictures
// into it and DVD-lab PRO lists them. It lies beside the program; for a
// DVD-lab PRO in a folder the user cannot write (the stand-in installed with
// this program under /usr/lib), each user has it in their data folder
// instead, as Windows keeps a user's writes into Program Files apart.
#include <string>

namespace lum {

// `dvdlab_folder` ends with "/"; so does the result.
std::string dvdlab_backgrounds_folder(const std::string& dvdlab_folder);

}  // namespace lum
