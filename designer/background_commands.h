#pragma once
// The designer's buttons for what lies under the labels: the background
// picture, saving the canvas as a picture, the logo strips, and the choice
// of a picture mode. Texts are GBK.
#include <string>
#include <vector>

#include "core/i_dialogs.h"
#include "designer/designer_model.h"
#include "designer/i_designer_host.h"
#include "designer/picture_mode.h"
#include "platform/file_walker.h"

namespace lum {

// "更换背景": a chosen picture file becomes the design canvas's picture.
void change_background(DesignerModel& m, IDialogs& dialogs);

// "保存图片": the design canvas, without the handles, as a JPEG at quality
// 100; ".jpg" is added unless the name has that extension. The handles stay
// hidden until a label is pressed. `output_root` ends with the separator.
void save_canvas_picture(DesignerModel& m, IDialogs& dialogs, IDesignerHost& host,
                         const std::string& output_root);

// "更换LOGO": after a note on the expected picture, a PNG chosen for both
// logo strips, which are shown.
void change_logo(DesignerModel& m, IDialogs& dialogs);
// "清除LOGO": both strips hidden; their pictures are kept.
void clear_logo(DesignerModel& m);

// A mode chosen in the mode box. Mode 0 clears the design canvas's picture,
// mode 1 puts the default background on it; modes 2 to 4 rebuild `pool` from
// a chosen folder (only when there are tracks) and, for 3 and 4, check that
// every track has its picture. Returns the mode the box shows afterwards
// (0 when a track's picture is missing).
PictureMode choose_picture_mode(DesignerModel& m, PictureMode mode,
                                const std::vector<std::string>& track_paths,
                                std::vector<std::string>& pool, IDialogs& dialogs,
                                const WalkPump& pump);

}  // namespace lum
