#pragma once
// The window skin: "skin.she" is a Qt style sheet that the program writes
// where it keeps its own files (Platform::own_files_folder) at every start
// and then applies. "Skin.dll" is written beside it for the same file set on
// disk; the skin engine is part of the program, so that file is never loaded.
#include <QByteArray>
#include <string>

namespace lum {

QByteArray skin_library_bytes();
QByteArray skin_sheet_bytes();

// Writes Skin.dll or skin.she into `folder` (empty: the current folder).
// A failed write goes unnoticed.
void write_skin_library(const std::string& folder);
void write_skin_sheet(const std::string& folder);

// Applies the skin file to every window of the process. The password is
// kept for the call's shape; skin files here are not encrypted, so only the
// empty password is accepted. False when the file cannot be read.
bool SkinH_AttachEx(const std::string& skin_file, const std::string& password);

}  // namespace lum
