// Writes a DVD-lab project for the authoring benchmark: the disc folder's
// tracks (曲目/*.dts, in name order) filled into the template for their
// number, as the disc maker fills it.
//   bench_authoring_fixture <disc-folder/> <project.dal>
#include <cstdio>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/paths.h"
#include "project/fit_to_placeholder.h"
#include "project/project_format.h"
#include "project/project_templates.h"
#include "project/template_placeholders.h"

int main(int argc, char** argv) {
  namespace ph = lum::placeholder;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s disc-folder/ project.dal\n", argv[0]);
    return 2;
  }
  const std::string folder = lum::utf8_to_gbk(argv[1]);
  const std::string tracks_folder = folder + lum::G("曲目/");
  const auto names = lum::fs::list_folder(tracks_folder, "*.dts", lum::fs::EntryKind::Files);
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
