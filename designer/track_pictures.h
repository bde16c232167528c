#pragma once
// "批量做图": the cover and one picture per track from the design, into the
// output folder's 背景 folder, then an offer to open that folder.
#include <string>
#include <vector>

#include "core/i_dialogs.h"
#include "core/i_shell.h"
#include "designer/designer_model.h"
#include "designer/i_designer_host.h"
#include "designer/picture_mode.h"

namespace lum {

// 封面.jpg (quality 100) and title + ".jpg" (quality 96) per track.
void render_track_pictures(DesignerModel& m, PictureMode mode,
                           const std::vector<std::string>& track_paths,
                           const std::vector<std::string>& pool, const std::string& output_root,
                           IDialogs& dialogs, IShell& shell, IDesignerHost& host);

}  // namespace lum
