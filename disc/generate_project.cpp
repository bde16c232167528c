/*
 * Turns a disc request into an ordered list of same-length text replacements and applies it to the
 * template's bytes. The kind's family picks one of two step builders, and generate_project() runs
 * the list on a ProjectBuffer and writes the result. Order matters, because each step searches the
 * text the steps before it left.
 */
#include "disc/generate_project.h"

#include "core/encoding.h"
#include "disc/disc_pictures.h"
#include "project/fit_to_placeholder.h"
#include "project/template_placeholders.h"

namespace lum {

namespace {

// Counts bytes, not characters: a two-byte GBK character gives two blanks, so the length holds.
std::string blanks_for(const std::string& text) { return std::string(text.size(), ' '); }

// `text` with its first `most` (or every) occurrence of `find` replaced, by
// the same rule as the project itself.
std::string replaced(std::string text, const std::string& find, const std::string& put,
                     std::optional<size_t> most = {}) {
  ProjectBuffer b;
  b.set(std::move(text));
  b.replace(find, put, most);
  return b.bytes();
}

void disc_welder_steps(const ProjectRequest& r, std::vector<Replacement>& steps) {
  namespace ph = placeholder;
  for (const DiscTrack& track : r.tracks) {
    const int t = track.number;
    const std::string title = ph::wld_track_title(t);
    steps.push_back({title, fit_to_placeholder(title, track.name), {}});
    // The path was brought to the placeholder's length when the track was admitted, so only the
    // title is fitted here.
    steps.push_back({ph::wld_track_path(t), track.project_path, {}});
    steps.push_back({ph::wld_track_picture(t), wld_track_picture_name(track), {}});
  }
  // Must arrive already fitted, as cover_picture_name() returns it.
  steps.push_back({ph::wld_cover_picture(), r.cover_picture, {}});
}

void dvd_lab_steps(const ProjectRequest& r, std::vector<Replacement>& steps) {
  namespace ph = placeholder;
  const DiscKind kind = r.options.kind;
  // This blanks every song title placeholder at once, so the per-track title steps below find none
  // left to fill.
  if (r.options.picture_mode != PictureMode::NoBackground) {
    // The pictures carry the texts.
    for (const std::string* text : {&ph::dal_album_title(), &ph::dal_song_title(), &ph::credit_line()})
      steps.push_back({*text, blanks_for(*text), {}});
  } else if (std::string album = menu_album_title(kind, r.options.sound); !album.empty()) {
    steps.push_back({ph::dal_album_title(), album, {}});
  }
  // Comes before the track names go in, so a song title that contains the old extension is not
  // changed with it. In a picture mode the credit line is already blank, and the restoring step
  // has nothing to do.
  if (kind != DiscKind::DtsAudioDvd) {
    const std::string extension = disc_kind_info(kind).track_extension;
    steps.push_back({ph::kDalTrackExtension, extension, {}});
    // The extension change reaches a credit line that holds ".dts" too.
    steps.push_back({replaced(ph::credit_line(), ph::kDalTrackExtension, extension),
                     ph::credit_line(), {}});
  }
  for (const DiscTrack& track : r.tracks) {
    const int t = track.number;
    const std::string& name = track.name;
    const std::string label = ph::dal_track_label(t);
    // Limited to the first match, so the same text further on in the project stays.
    steps.push_back({label, fit_to_placeholder(label, name), size_t{1}});
    // The song placeholders are all alike: each takes the next one.
    steps.push_back({ph::dal_song_title(), fit_to_placeholder(ph::dal_song_title(), name), size_t{1}});
    steps.push_back({ph::dal_track_path(t), track.project_path, {}});
  }
}

}  // namespace

std::string menu_album_title(DiscKind kind, SoundType sound) {
  // Mixed discs get the same title as stereo ones.
  const bool surround = sound == SoundType::Surround;
  switch (kind) {
    case DiscKind::AudioDvd:
      // Each title is padded to 30 bytes in GBK, for example 3 + 6 + 13 + 8 for the surround AC3
      // one. A new wording must keep that length, since nothing fits it afterwards.
      return G(surround ? "  5.1环绕声Audio-DVD音乐光碟  " : "      Audio-DVD音乐光碟       ");
    case DiscKind::Ac3AudioDvd:
      return G(surround ? "5.1环绕声AC3-Audio-DVD音乐光碟" : "    AC3-Audio-DVD音乐光碟     ");
    default:
      return {};
  }
}

std::vector<Replacement> project_replacements(const ProjectRequest& request) {
  std::vector<Replacement> steps;
  if (disc_kind_info(request.options.kind).family == ProjectFamily::DvdLab)
    dvd_lab_steps(request, steps);
  else
    disc_welder_steps(request, steps);
  return steps;
}

std::string project_file_path(const ProjectRequest& request) {
  return request.disc_folder + request.disc_name +
         disc_kind_info(request.options.kind).program().project_extension;
}

std::string generate_project(const std::string& template_bytes, const ProjectRequest& request,
                             IWorkPanel& panel) {
  panel.show();
  panel.set_text(G("正在编辑生成最终音乐光盘数据，请稍后……"));
  panel.process_events();
  ProjectBuffer buffer;
  buffer.set(template_bytes);
  buffer.apply(project_replacements(request));
  const std::string path = project_file_path(request);
  buffer.write_to_file(path);
  return path;
}

}  // namespace lum
