/*
 * Names a disc's pictures and has them captured. The naming functions give paths without an
 * extension; make() adds it, fills one PictureRun with the cover and a job per track, and hands it
 * to the window's picture stage. The cover name it returns goes on into the project, so file and
 * project agree on it.
 */
#include "disc/disc_pictures.h"

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/output_tree.h"
#include "core/paths.h"
#include "designer/picture_quality.h"
#include "designer/picture_run.h"
#include "disc/disc_folder.h"
#include "project/disc_folder_layout.h"
#include "project/fit_to_placeholder.h"

namespace lum {

std::string cover_picture_name(DiscKind kind) {
  const std::string cover = pictures_subfolder() + G(disc_layout::kCoverName);
  const AuthoringProgram& program = disc_kind_info(kind).program();
  // A program without a cover placeholder takes the name as it is; otherwise the fitted name, with
  // any blanks, is also the file's name on disk.
  if (!program.cover_placeholder) return cover;
  return fit_to_placeholder(program.cover_placeholder(), cover);
}

std::string wld_track_picture_name(const DiscTrack& track) {
  // Both folder names are as long, so the placeholder's length holds.
  const std::string tracks = tracks_subfolder();
  if (track.project_path.compare(0, tracks.size(), tracks) != 0) return track.project_path;
  // "曲目/01.Title  " becomes "图片/01.Title  ": the trailing blanks stay, as they are part of the
  // length.
  return pictures_subfolder() + track.project_path.substr(tracks.size());
}

std::string cover_picture_path(DiscKind kind, const std::string& disc_folder) {
  return disc_folder + cover_picture_name(kind);
}

std::string track_picture_path(DiscKind kind, const std::string& disc_folder,
                               const DiscTrack& track) {
  // A project that names its track pictures needs files under exactly those names, blanks
  // included; otherwise the plain track name will do.
  if (disc_kind_info(kind).program().names_track_pictures)
    return disc_folder + wld_track_picture_name(track);
  return disc_pictures_folder(disc_folder) + track.name;
}

std::string DiscPictures::make(const std::vector<DiscTrack>& tracks) {
  IWorkPanel& panel = window.info_panel();
  panel.process_events();
  panel.set_text(G("准备制作并添加音乐光盘封面和曲目背景图片……"));
  window.pause(500);
  panel.process_events();
  panel.hide();
  panel.process_events();

  // Captured in the output folder's 背景 folder, written into the disc
  // folder; an older 封面.jpg of 批量做图 there goes, as it no longer
  // matches the disc's.
  const std::string captures = output_tree::folder(output_root, output_tree::kBackgrounds);
  const std::string jpg = disc_layout::kPictureExtension;
  const std::string cover_name = G(disc_layout::kCoverName);
  fs::remove_file(captures + cover_name + jpg);
  const std::string cover = cover_picture_name(options.kind);

  PictureRun run;
  run.mode = options.picture_mode;
  // Same field order as the track jobs below; a cover has no track name or music file, so the
  // first two are empty.
  run.cover = {"", "", captures + cover_name + ".bmp", disc_folder + cover + jpg};
  run.cover_quality = kCoverQuality;
  for (const DiscTrack& track : tracks) {
    run.tracks.push_back({track.name, track.source_path, captures + track.name + ".bmp",
                          track_picture_path(options.kind, disc_folder, track) + jpg});
  }
  run.track_quality = kDiscTrackPictureQuality;
  // DVD-lab PRO shows a picture from its Backgrounds folder, under the
  // capture's name.
  if (!backgrounds.empty()) {
    // Holds `jpg` by reference, so it may only be called while make() is running.
    run.made = [this, &jpg](const PictureJob& job) {
      record.copy_in(job.jpeg, backgrounds, base_name_of(job.capture) + jpg);
    };
  }
  run_pictures(window.picture_stage(), run);
  return cover;
}

}  // namespace lum
