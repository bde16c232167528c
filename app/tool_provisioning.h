#pragma once
// The console encoder tools travel inside the program as one ZIP archive and
// are written out at start-up into the tools folder under the drive root
// (the user's home), which later starts find filled.
#include <span>
#include <string>
#include <vector>

#include "core/work_paths.h"
#include "platform/platform.h"

namespace lum {

// The tools that get compatibility layers, in the order they are given them.
inline constexpr const char* kEncoderToolNames[] = {"eac3to", "lame", "mac", "Tranzcode",
                                                    "neroAacEnc"};

// Runs once at start-up, after drive_root is known. Removes a leftover
// "coder/" folder of old tools, creates the tools folder, writes every tool
// of `archive` that is missing there or differs from the archive's, makes
// "tranzcode.exe" and "Tranzcode.exe" name one file, and sets the
// compatibility layers of the five tools and of the program (when its file
// name ends in ".exe"). Reports nothing: a tool that could not be written is
// simply missing later.
void provision_encoder_tools(const WorkPaths& paths, Platform& platform,
                             std::span<const unsigned char> archive);

// The names of the archive's entries; empty for a damaged archive.
std::vector<std::string> archive_entry_names(std::span<const unsigned char> archive);

// Unpacks the entries of `archive` from memory into `folder` (which ends with
// the separator): each one whose file is missing or differs (content,
// execute bits, link target) is written, replacing what was there; the
// others, and every file the archive does not name, are left as they are.
// No archive file is written anywhere: a user's own ~/Encoder.zip is never
// touched. Entries with a folder part are skipped. The number of files
// written.
int unpack_archive(std::span<const unsigned char> archive, const std::string& folder);

}  // namespace lum
