/*
 * Asks the user through the dialogs, then puts the outcome into the DesignerModel. Pictures enter
 * through read_picture_file and leave through capture_canvas and bmp_to_jpeg. Nothing here reports
 * a failed read or write: an unreadable picture arrives as a null image, which the canvas painting
 * treats as no picture.
 */
#include "designer/background_commands.h"

#include <QTemporaryDir>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/output_tree.h"
#include "core/paths.h"
#include "designer/canvas_render.h"
#include "designer/default_background.h"
#include "designer/picture_pool.h"

namespace lum {

namespace {
const std::string& file_name_prompt() {
  static const std::string t = G("输入保存文件名：");
  return t;
}
}  // namespace

void change_background(DesignerModel& m, IDialogs& dialogs) {
  auto chosen = dialogs.open_files(file_name_prompt(), G("图片文件|*.bmp;*.jpg;*.gif;*.jpge"), "",
                                   false);
  m.background_file = chosen.empty() ? std::string() : chosen.front();
  if (m.background_file.empty()) return;
  m.set_picture(CanvasKind::Design, read_picture_file(m.background_file));
}

void save_canvas_picture(DesignerModel& m, IDialogs& dialogs, IDesignerHost& host,
                         const std::string& output_root) {
  m.hide_handles();
  host.process_events();
  std::string chosen =
      dialogs.save_file(file_name_prompt(), G("图片文件|*.jpg"), output_tree::folder(output_root, output_tree::kBackgrounds), "");
  m.background_file = chosen;
  if (chosen.empty()) return;
  // The capture goes through a BMP of the fixed name, in a folder of our own
  // so that no other user's file or link can stand in its place.
  QTemporaryDir scratch;
  // Without the scratch folder there is nowhere to put the BMP, so nothing is written. The folder
  // is deleted when `scratch` goes out of scope, which must not happen before the JPEG is made.
  if (!scratch.isValid()) return;
  std::string bmp = from_qstring(scratch.path()) + "/DTSTEMP.bmp";
  // Draws from the model, not from the screen, so a window lying over the canvas cannot get into
  // the picture.
  capture_canvas(m, CanvasKind::Design, bmp);
  // "cover" becomes "cover.jpg" and "cover.png" becomes "cover.png.jpg": another extension is
  // kept, not replaced.
  std::string target = extension_of(chosen) == "jpg" ? chosen : chosen + ".jpg";
  bmp_to_jpeg(bmp, target, 100);
  fs::remove_file(bmp);
}

void change_logo(DesignerModel& m, IDialogs& dialogs) {
  dialogs.message(G("LOGO图片要求：尺寸为720*150的PNG格式（透明图片效果最好）"), G("提示"),
                  MessageIcon::Information, MessageButtons::Ok);
  auto chosen = dialogs.open_files(file_name_prompt(), G("图片文件|*.png;"), "", false);
  if (chosen.empty() || chosen.front().empty()) return;
  QImage logo = read_picture_file(chosen.front());
  // Both canvases get the same image. If it is null, the strips count as shown but nothing is
  // drawn for them.
  m.set_logo(CanvasKind::Design, logo);
  m.set_logo(CanvasKind::Picture, logo);
  m.show_logos(true);
}

void clear_logo(DesignerModel& m) { m.show_logos(false); }

PictureMode choose_picture_mode(DesignerModel& m, PictureMode mode,
                                const std::vector<std::string>& track_paths,
                                std::vector<std::string>& pool, IDialogs& dialogs,
                                const WalkPump& pump) {
  if (mode == PictureMode::NoBackground) {
    m.set_picture(CanvasKind::Design, QImage());
    return mode;
  }
  if (mode == PictureMode::SingleBackground) {
    m.set_picture(CanvasKind::Design, default_background());
    return mode;
  }
  // Without tracks there is nothing to match, so no folder is asked for and the pool stays as it
  // was.
  if (track_paths.empty()) return mode;
  // Emptied before the dialog, so a cancelled choice leaves an empty pool, not the old one.
  pool.clear();
  std::string folder = dialogs.choose_folder(G("请选择曲目图片目录"));
  if (!folder.empty()) pool = picture_pool(folder, pump);
  if (mode == PictureMode::RandomBackground) return mode;
  for (const auto& path : track_paths) {
    if (!find_track_picture(pool, path).empty()) continue;
    dialogs.message(G("【") + path + G("】没查到匹配图片！（注意：图片文件名和和曲目文件名一定要一致）"),
                    G("信息："), MessageIcon::Exclamation, MessageButtons::Ok);
    // The first track without a picture ends the check, so at most one message appears.
    return PictureMode::NoBackground;
  }
  return mode;
}

}  // namespace lum
