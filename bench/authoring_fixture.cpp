// Writes a project for the authoring benchmarks: the disc folder's tracks
// filled into the template for their number, as the disc maker fills it. A
// DVD-lab project (.dal) takes 曲目/*.dts; a discWelder one (.wld) takes
// 曲目/*.mlp with 图片/<track>.jpg and 图片/封面.jpg.
//   bench_authoring_fixture <disc-folder/> <project.dal|project.wld>
#include <cstdio>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/paths.h"
#include "project/disc_folder_layout.h"
#include "project/fit_to_placeholder.h"
#include "project/project_format.h"
#include "project/project_templates.h"
#include "project/template_placeholders.h"

namespace {

namespace ph = lum::placeholder;

// Fills the template for as many tracks as `tracks` has names. A field is found by its role and by
// still holding track t's placeholder text, so one that has been filled no longer matches.
// `folder` must end in a slash, because the paths are joined by plain concatenation.
lum::ProjectFile wld_project(const std::string& folder, const std::vector<std::string>& tracks) {
  const int n = static_cast<int>(tracks.size());
  lum::ProjectFile project = lum::wld_template(n);
  const std::string pictures = folder + lum::G(lum::disc_layout::kPictures);
  for (int t = 1; t <= n; ++t) {
    const std::string path = folder + lum::G(lum::disc_layout::kTrackCopies) + tracks[static_cast<size_t>(t - 1)];
    const std::string title = lum::base_name_of(path);
    for (lum::ProjectField& f : project.fields) {
      // The placeholder is passed along with the title so the title can be fitted to it. The
      // picture path below uses the unfitted title, since it has to match a file name.
      if (f.role == lum::ProjectRole::TrackTitle && f.text == ph::wld_track_title(t))
        f.text = lum::fit_to_placeholder(f.text, title);
      if (f.role == lum::ProjectRole::Audio && f.text == ph::wld_track_path(t) + ".mlp") f.text = path;
      if (f.role == lum::ProjectRole::Picture && f.text == ph::wld_track_picture(t) + ".jpg")
        f.text = pictures + title + ".jpg";
      // No placeholder is compared here: every cover field gets the same path, written again on
      // each pass with the same value.
      if (f.role == lum::ProjectRole::CoverPicture) f.text = pictures + lum::G(lum::disc_layout::kCoverName) + lum::disc_layout::kPictureExtension;
    }
  }
  return project;
}

}  // namespace

// Exit codes: 2 for a wrong argument count, 1 for no tracks, too many tracks or a failed write, 0
// once the project is written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s disc-folder/ project.dal|project.wld\n", argv[0]);
    return 2;
  }
  const std::string folder = lum::utf8_to_gbk(argv[1]);
  // The ending is compared case-sensitively; any other name is written as a DVD-lab project.
  if (std::string(argv[2]).ends_with(".wld")) {
    const auto mlp = lum::fs::list_folder(folder + lum::G(lum::disc_layout::kTrackCopies), "*.mlp", lum::fs::EntryKind::Files);
    if (mlp.empty() || mlp.size() > ph::kWldMaxTracks) return 1;
    return lum::fs::write_file(lum::utf8_to_gbk(argv[2]), lum::write_project(wld_project(folder, mlp))) ? 0 : 1;
  }
  const std::string tracks_folder = folder + lum::G(lum::disc_layout::kTrackCopies);
  const auto names = lum::fs::list_folder(tracks_folder, "*.dts", lum::fs::EntryKind::Files);
  // Checked before a template is asked for, so n lies between 1 and kDalMaxTracks.
  if (names.empty() || names.size() > ph::kDalMaxTracks) return 1;
  const int n = static_cast<int>(names.size());
  lum::ProjectFile project = lum::dal_template(n);
  for (int t = 1; t <= n; ++t) {
    const std::string path = tracks_folder + names[static_cast<size_t>(t - 1)];
    const std::string title = lum::base_name_of(path);
    bool song = false;
    for (lum::ProjectField& f : project.fields) {
      if (f.role == lum::ProjectRole::ButtonLabel && f.text == ph::dal_track_label(t))
        f.text = lum::fit_to_placeholder(f.text, title);
      // The song placeholder carries no track number, so each track takes the first one still
      // unfilled. With two tracks, t = 1 fills the first field and sets `song`; t = 2 passes over
      // it, as its text has changed, and fills the second.
      if (!song && f.role == lum::ProjectRole::SongTitle && f.text == ph::dal_song_title()) {
        f.text = lum::fit_to_placeholder(f.text, title);
        song = true;
      }
      if ((f.role == lum::ProjectRole::Audio || f.role == lum::ProjectRole::AudioSource) &&
          f.text == ph::dal_track_path(t) + ".dts")
        f.text = path;
    }
  }
  return lum::fs::write_file(lum::utf8_to_gbk(argv[2]), lum::write_project(project)) ? 0 : 1;
}
