#include "designer/track_pictures.h"

#include "core/encoding.h"
#include "core/track_title.h"
#include "designer/canvas_render.h"
#include "designer/picture_pool.h"
#include "platform/file_ops.h"

namespace lum {

CanvasKind track_picture_canvas(PictureMode mode) {
  return mode == PictureMode::TrackPicture ? CanvasKind::Picture : CanvasKind::Design;
}

bool capture_jpeg(const DesignerModel& m, CanvasKind k, const std::string& bmp_path,
                  const std::string& jpeg_path, int quality) {
  capture_canvas(m, k, bmp_path);
  bool written = bmp_to_jpeg(bmp_path, jpeg_path, quality);
  fs::remove_file(bmp_path);
  return written;
}

bool make_cover_picture(DesignerModel& m, IDesignerHost& host, const std::string& bmp_path,
                        const std::string& jpeg_path, int quality) {
  m.track_label().visible = false;
  m.notify();
  host.process_events();
  bool written = capture_jpeg(m, CanvasKind::Design, bmp_path, jpeg_path, quality);
  m.track_label().visible = true;
  m.notify();
  host.process_events();
  return written;
}

void prepare_track_picture(DesignerModel& m, PictureMode mode, const std::string& track_path,
                           const std::string& title, const std::vector<std::string>& pool) {
  m.track_label().caption = title;
  std::string picture;
  if (mode == PictureMode::RandomBackground) picture = pick_random_picture(pool);
  if (mode == PictureMode::TrackBackground || mode == PictureMode::TrackPicture)
    picture = find_track_picture(pool, track_path);
  // Without a picture the canvas keeps the one it has.
  if (!picture.empty()) {
    CanvasKind k = track_picture_canvas(mode);
    m.canvas(k).picture = read_picture_file(picture);
  }
  m.notify();
}

void begin_picture_run(DesignerModel& m, IDesignerHost& host) {
  host.set_always_on_top(true);
  m.hide_handles();
  host.process_events();
  m.canvas(CanvasKind::Design).shown = true;
  m.canvas(CanvasKind::Picture).shown = false;
  m.notify();
  host.process_events();
}

void show_canvas_for(DesignerModel& m, IDesignerHost& host, PictureMode mode) {
  if (mode != PictureMode::TrackPicture) return;
  m.canvas(CanvasKind::Design).shown = false;
  m.canvas(CanvasKind::Picture).shown = true;
  m.notify();
  host.process_events();
}

void end_picture_run(DesignerModel& m, IDesignerHost& host) {
  host.set_always_on_top(false);
  m.canvas(CanvasKind::Design).shown = true;
  m.canvas(CanvasKind::Picture).shown = false;
  m.notify();
  host.process_events();
}

void render_track_pictures(DesignerModel& m, PictureMode mode,
                           const std::vector<std::string>& track_paths,
                           const std::vector<std::string>& pool, const std::string& output_root,
                           IDialogs& dialogs, IShell& shell, IDesignerHost& host) {
  const std::string folder = output_root + G("背景") + "/";
  begin_picture_run(m, host);
  make_cover_picture(m, host, folder + G("封面.bmp"), folder + G("封面.jpg"), kCoverQuality);
  show_canvas_for(m, host, mode);
  for (const auto& path : track_paths) {
    std::string title = track_title_from_path(path, false);
    m.track_label().caption = title;
    m.notify();
    host.process_events();
    prepare_track_picture(m, mode, path, title, pool);
    host.process_events();
    capture_jpeg(m, track_picture_canvas(mode), folder + title + ".bmp", folder + title + ".jpg",
                 kBatchTrackPictureQuality);
    host.process_events();
  }
  end_picture_run(m, host);
  if (dialogs.message(G("背景图片制作完成，是否立即查看？"), G("提示："), MessageIcon::Question,
                      MessageButtons::YesNo) == MessageAnswer::Yes)
    shell.open(folder);
}

}  // namespace lum
