/*
 * Turns the flat field list of a project file into a disc with covers, pages and tracks, and gives
 * nothing when its parts contradict each other. The fields go in file order through a Describer,
 * whose take() files each one and whose finish() makes the checks that need the whole project. A
 * field does not name its parent: it belongs to the record opened last, so the order of the fields
 * decides where a text lands.
 */
#include "project/disc_project.h"

#include <charconv>

namespace lum {

namespace {

// The whole text must be a non-negative int: "12" gives 12, while "", "12 ", "+3", "-1" and a
// number too big for int give nothing.
std::optional<int> number_of(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// A DVD-lab disc is told by the last four bytes of its first track's audio path: ".dts" gives
// DtsAudioDvd. The comparison is case-sensitive, and an unknown extension leaves the kind empty
// without rejecting the project.
std::optional<DiscKind> kind_of(const DiscProject& disc) {
  if (disc.family == ProjectFamily::DiscWelder) return DiscKind::DvdAudio;
  if (disc.tracks.empty() || disc.tracks.front().audio.size() < 4) return std::nullopt;
  const std::string ext = disc.tracks.front().audio.substr(disc.tracks.front().audio.size() - 4);
  for (const DiscKindInfo& info : disc_kinds())
    if (info.family == ProjectFamily::DvdLab && ext == info.track_extension) return info.kind;
  return std::nullopt;
}

// Walks the fields as records; false on a field out of place.
class Describer {
 public:
  explicit Describer(ProjectFamily family) { disc_.family = family; }

  bool take(const ProjectField& f) {
    switch (f.role) {
      case ProjectRole::Volume: disc_.volume_name = f.text; return true;
      case ProjectRole::TrackCount: return set(track_count_, f.text);
      case ProjectRole::PageCount: return set(page_count_, f.text);
      case ProjectRole::TracksPerPage: return set(disc_.tracks_per_page, f.text);
      case ProjectRole::Cover:
        open_ = Open::Cover;
        disc_.covers.push_back({f.text, {}});
        return true;
      case ProjectRole::CoverPicture:
        // A page or track begun since the cover has closed it, so its path must come before them.
        if (open_ != Open::Cover) return false;
        disc_.covers.back().path = f.text;
        return true;
      case ProjectRole::Page: {
        auto n = number_of(f.text);
        // With two pages held, only "3" is accepted; a gap, a repeat or a swapped pair ends the
        // reading.
        if (!n || *n != static_cast<int>(disc_.pages.size()) + 1) return false;
        open_ = Open::Page;
        disc_.pages.push_back({*n, {}, {}});
        return true;
      }
      case ProjectRole::PageTitle:
        if (open_ != Open::Page) return false;
        disc_.pages.back().album_title = f.text;
        return true;
      case ProjectRole::Button: {
        auto n = number_of(f.text);
        if (open_ != Open::Page || !n) return false;
        // Tracks may follow the pages in the file, so whether this number exists can only be
        // checked in finish().
        disc_.pages.back().buttons.push_back({*n, {}});
        return true;
      }
      case ProjectRole::ButtonLabel:
        // A button is not an open record of its own: the label goes to the newest button of the
        // open page, which may have none yet.
        if (open_ != Open::Page || disc_.pages.back().buttons.empty()) return false;
        disc_.pages.back().buttons.back().label = f.text;
        return true;
      case ProjectRole::Track: {
        auto n = number_of(f.text);
        if (!n || *n != static_cast<int>(disc_.tracks.size()) + 1) return false;
        open_ = Open::Track;
        disc_.tracks.push_back({});
        disc_.tracks.back().number = *n;
        return true;
      }
      case ProjectRole::TrackTitle: return track_text(&ProjectTrack::title, f.text);
      case ProjectRole::AlbumTitle: return track_text(&ProjectTrack::album_title, f.text);
      case ProjectRole::SongTitle: return track_text(&ProjectTrack::song_title, f.text);
      case ProjectRole::Credit: return track_text(&ProjectTrack::credit_line, f.text);
      case ProjectRole::AudioSource: return track_text(&ProjectTrack::audio_source, f.text);
      case ProjectRole::Audio: return track_text(&ProjectTrack::audio, f.text);
      case ProjectRole::Picture: return track_text(&ProjectTrack::picture, f.text);
    }
    return true;  // a role of a later version: skipped
  }

  std::optional<DiscProject> finish() {
    // Both counts start at -1, so a project lacking either count field fails here even when it has
    // no tracks or pages.
    if (track_count_ != static_cast<int>(disc_.tracks.size()) ||
        page_count_ != static_cast<int>(disc_.pages.size()))
      return std::nullopt;
    // Tracks are numbered from 1 without gaps and their count has just been confirmed, so this
    // range is exactly the existing tracks.
    for (const MenuPage& page : disc_.pages)
      for (const MenuButton& b : page.buttons)
        if (b.track < 1 || b.track > track_count_) return std::nullopt;
    for (const CoverPicture& cover : disc_.covers)
      if (cover.path.empty()) return std::nullopt;
    for (const ProjectTrack& t : disc_.tracks)
      if (!complete(t)) return std::nullopt;
    // Needs the tracks, so it comes before the move, which empties disc_; finish() is meant for
    // one call, after the last field.
    disc_.kind = kind_of(disc_);
    return std::move(disc_);
  }

 private:
  enum class Open { None, Cover, Page, Track };

  // A track an authoring program can put on the disc: its audio, and for
  // discWelder its title and picture.
  bool complete(const ProjectTrack& t) const {
    if (t.audio.empty()) return false;
    if (disc_.family == ProjectFamily::DiscWelder) return !t.title.empty() && !t.picture.empty();
    return !t.audio_source.empty();
  }

  static bool set(int& field, const std::string& text) {
    auto n = number_of(text);
    if (!n) return false;
    field = *n;
    return true;
  }
  // The member pointer picks which text of the newest track is set; a repeated role overwrites the
  // earlier text.
  bool track_text(std::string ProjectTrack::*member, const std::string& text) {
    if (open_ != Open::Track) return false;
    disc_.tracks.back().*member = text;
    return true;
  }

  DiscProject disc_;
  Open open_ = Open::None;
  int track_count_ = -1;
  int page_count_ = -1;
};

}  // namespace

std::optional<DiscProject> describe_project(const ProjectFile& project) {
  Describer d(project.family);
  for (const ProjectField& f : project.fields)
    if (!d.take(f)) return std::nullopt;
  return d.finish();
}

std::optional<DiscProject> read_disc_project(std::string_view bytes) {
  auto project = read_project(bytes);
  if (!project) return std::nullopt;
  return describe_project(*project);
}

}  // namespace lum
