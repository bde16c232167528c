/*
 * Draws the disc's pictures by setting up the window's canvas, capturing it to a temporary BMP and
 * converting that to JPEG, first for the cover and then for each track in list order. The naming
 * functions place each JPEG: DVD-lab kinds get readable names, the others names fitted to the
 * template's placeholders. Canvas, caption and background are state held by the window, so each
 * must be set before its capture.
 */
#include "disc/picture_phase.h"

#include "core/encoding.h"
#include "disc/disc_folder.h"
#include "disc/fit_to_placeholder.h"
#include "designer/canvas_render.h"
#include "disc/template_placeholders.h"
#include "platform/file_ops.h"

namespace lum {

// The name is relative to the disc folder and has no extension; Pictures::run adds ".jpg" when it
// writes the file.
std::string cover_picture_name(DiscKind kind) {
  const std::string cover = pictures_subfolder() + G("封面");
  if (disc_kind_info(kind).family == ProjectFamily::DvdLab) return cover;
  return fit_to_placeholder(placeholder::wld_cover_picture(), cover);
}

std::string wld_track_picture_name(const DiscTrack& track) {
  // Both folder names are as long, so the placeholder's length holds.
  const std::string tracks = tracks_subfolder();
  // Only a leading tracks folder is swapped for the pictures folder; a path that starts otherwise
  // comes back unchanged.
  if (track.project_path.compare(0, tracks.size(), tracks) != 0) return track.project_path;
  return pictures_subfolder() + track.project_path.substr(tracks.size());
}

std::string cover_picture_path(DiscKind kind, const std::string& disc_folder) {
  return disc_folder + cover_picture_name(kind);
}

// Like the cover's path, this lacks the extension. The number matters only to DVD-lab names; the
// other family takes its name from project_path.
std::string track_picture_path(DiscKind kind, const std::string& disc_folder,
                               const DiscTrack& track, int number) {
  if (disc_kind_info(kind).family == ProjectFamily::DvdLab)
    return disc_pictures_folder(disc_folder) + disc_track_name(number, track.source_path);
  return disc_folder + wld_track_picture_name(track);
}

namespace {

// Holds references into the phase, so it must not outlive the PicturePhase::run call that creates
// it.
class Pictures {
 public:
  explicit Pictures(PicturePhase& p) : p_(p), w_(p.window), panel_(p.window.info_panel()) {}

  std::string run(const std::vector<DiscTrack>& tracks) {
    const bool picture_canvas = p_.options.picture_mode == PictureMode::TrackPicture;
    w_.set_always_on_top(true);
    w_.show_canvas(DiscCanvas::Design);
    panel_.process_events();
    panel_.set_text(G("准备制作并添加音乐光盘封面和曲目背景图片……"));
    // Leaves the message readable for half a second before the panel is hidden ahead of the first
    // capture.
    w_.pause(500);
    panel_.process_events();
    panel_.hide();
    panel_.process_events();
    w_.set_track_label_visible(false);

    // The cover: album title, logo and background, without a track title.
    const std::string captures = p_.output_root + G("背景/");
    fs::remove_file(captures + G("封面.jpg"));
    const std::string cover = cover_picture_name(p_.options.kind);
    make(DiscCanvas::Design, captures + G("封面.bmp"), p_.disc_folder + cover + ".jpg",
         G("封面.jpg"), kCoverQuality);

    w_.set_track_label_visible(true);
    panel_.process_events();
    // The cover came from the Design canvas in every mode; only TrackPicture mode moves to the
    // other canvas for the tracks.
    const DiscCanvas canvas = picture_canvas ? DiscCanvas::Picture : DiscCanvas::Design;
    w_.show_canvas(canvas);
    panel_.process_events();

    for (size_t i = 0; i < tracks.size(); ++i) {
      // Disc numbers start at 1, so the track at index 0 is number 1 in both its name and its
      // path.
      const int number = static_cast<int>(i) + 1;
      const DiscTrack& track = tracks[i];
      const std::string name = disc_track_name(number, track.source_path);
      w_.set_track_caption(name);
      panel_.process_events();
      change_background(track, canvas);
      panel_.process_events();
      make(canvas, captures + name + ".bmp",
           track_picture_path(p_.options.kind, p_.disc_folder, track, number) + ".jpg",
           name + ".jpg", kDiscTrackPictureQuality);
    }

    w_.set_always_on_top(false);
    w_.show_canvas(DiscCanvas::Design);
    // Handed back without ".jpg" and without the disc folder, unlike the path the cover was
    // written to.
    return cover;
  }

 private:
  void change_background(const DiscTrack& track, DiscCanvas canvas) {
    std::string picture;
    switch (p_.options.picture_mode) {
      case PictureMode::RandomBackground:
        picture = w_.random_picture();
        break;
      case PictureMode::TrackBackground:
      case PictureMode::TrackPicture:
        picture = w_.track_picture(track.source_path);
        break;
      // Other modes leave the canvas background alone, so the tracks differ only in their caption.
      default:
        return;
    }
    // Without a picture the canvas keeps the one it shows.
    if (!picture.empty()) w_.set_canvas_picture(canvas, picture);
  }

  // Captures the canvas, turns the capture into the disc's JPEG and, for a
  // DVD-lab disc, copies that into DVD-lab PRO's Backgrounds folder as
  // `background_name`.
  void make(DiscCanvas canvas, const std::string& bmp, const std::string& jpeg,
            const std::string& background_name, int quality) {
    w_.capture_canvas(canvas, bmp);
    bmp_to_jpeg(bmp, jpeg, quality);
    // Runs after the conversion because it copies the finished JPEG; an empty backgrounds folder
    // means no copy.
    if (!p_.backgrounds.empty()) p_.record.copy_in(jpeg, p_.backgrounds, background_name);
    fs::remove_file(bmp);
  }

  PicturePhase& p_;
  IDiscWindow& w_;
  IWorkPanel& panel_;
};

}  // namespace

std::string PicturePhase::run(const std::vector<DiscTrack>& tracks) {
  return Pictures(*this).run(tracks);
}

}  // namespace lum
