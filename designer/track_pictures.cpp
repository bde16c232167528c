/*
 * Turns a list of track paths into one picture run and hands it to a stage built on the design.
 * The run is filled completely, cover and tracks with their qualities, before it starts. The
 * question about opening the folder comes after the run has returned.
 */
#include "designer/track_pictures.h"

#include "core/encoding.h"
#include "core/open_or_tell.h"
#include "core/output_tree.h"
#include "core/track_title.h"
#include "designer/picture_quality.h"
#include "designer/picture_run.h"
#include "designer/picture_stage.h"

namespace lum {

void render_track_pictures(DesignerModel& m, PictureMode mode,
                           const std::vector<std::string>& track_paths,
                           const std::vector<std::string>& pool, const std::string& output_root,
                           IDialogs& dialogs, IShell& shell, IDesignerHost& host) {
  const std::string folder = output_tree::folder(output_root, output_tree::kBackgrounds);
  PictureRun run;
  run.mode = mode;
  // The cover has no title or source path, so those two fields stay empty.
  run.cover = {"", "", folder + G("封面.bmp"), folder + G("封面.jpg")};
  run.cover_quality = kCoverQuality;
  for (const auto& path : track_paths) {
    // The title names both output files: "Song" gives Song.bmp and Song.jpg in the folder.
    const std::string title = track_title_from_path(path, false);
    run.tracks.push_back({title, path, folder + title + ".bmp", folder + title + ".jpg"});
  }
  run.track_quality = kBatchTrackPictureQuality;
  DesignerStage stage(m, host, pool);
  run_pictures(stage, run);
  if (dialogs.message(G("背景图片制作完成，是否立即查看？"), G("提示："), MessageIcon::Question,
                      MessageButtons::YesNo) == MessageAnswer::Yes)
    open_or_tell(shell, dialogs, folder);
}

}  // namespace lum
