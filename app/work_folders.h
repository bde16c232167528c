#pragma once
// The output folder: kept in the settings file beside the program, asked for
// on the first start (and from the toolbar), with its fixed subfolders.
#include <string>
#include <vector>

#include "core/i_dialogs.h"
#include "core/work_paths.h"

namespace lum {

// Subfolder names of the output folder, in the order they are made (GBK).
const std::vector<std::string>& work_subfolder_names();

// The settings file's name beside the program.
inline constexpr const char* kSettingsFileName = "peizhi.ini";

// The folder stored in the settings file bytes; empty when the bytes are
// short, have another magic, are damaged or state an absurd length.
std::string read_settings(const std::string& bytes);
std::string settings_bytes(const std::string& output_root);

// Sets `paths.output_root` from the settings file in `program_folder`, asks
// the user when none is stored or `ask` is true, writes the file anew and
// makes the folders. Failures to write are not reported.
void establish_work_folders(WorkPaths& paths, IDialogs& dialogs,
                            const std::string& program_folder, bool ask);

}  // namespace lum
