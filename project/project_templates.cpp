/*
 * Composes template projects out of placeholder texts and packs one for each track count into a
 * container. Both template functions fill a Composer in file order: header fields, menu pages,
 * then the tracks, with the covers ahead of the pages for DiscWelder. The container builder runs
 * one of them for each count from 1 up, serializes the project and packs it, so an entry's
 * position gives its track count.
 */
#include "project/project_templates.h"

#include "core/packed_record.h"
#include "project/template_library.h"
#include "project/template_placeholders.h"

namespace lum {

namespace ph = placeholder;

namespace {

constexpr const char* kVolumeName = "LUMAREST";

const char* const kCoverUses[ph::kWldCoverReferences] = {
    "menu",         "default-still", "slideshow-01", "slideshow-02",
    "slideshow-03", "slideshow-04",  "slideshow-05", "slideshow-06",
    "slideshow-07", "slideshow-08",  "slideshow-09", "slideshow-10"};

class Composer {
 public:
  explicit Composer(ProjectFamily family) { project_.family = family; }
  void add(ProjectRole role, std::string text) { project_.fields.push_back({role, std::move(text)}); }
  void add(ProjectRole role, int number) { add(role, std::to_string(number)); }
  // Moves the fields out, so this must be the last call on a composer.
  ProjectFile take() { return std::move(project_); }

 private:
  ProjectFile project_;
};

// Rounds up: 16 tracks give (16 + 15) / 16 = 1 page and 17 give 2.
int page_count(int tracks) { return (tracks + ph::kDalTracksPerPage - 1) / ph::kDalTracksPerPage; }

void add_header(Composer& c, int tracks) {
  c.add(ProjectRole::Volume, kVolumeName);
  c.add(ProjectRole::TrackCount, tracks);
  c.add(ProjectRole::PageCount, page_count(tracks));
  c.add(ProjectRole::TracksPerPage, ph::kDalTracksPerPage);
}

// Menu pages; `page_title` may be empty (no title on the page).
template <typename LabelOf>
void add_pages(Composer& c, int tracks, const std::string& page_title, LabelOf label_of) {
  for (int page = 1; page <= page_count(tracks); ++page) {
    c.add(ProjectRole::Page, page);
    if (!page_title.empty()) c.add(ProjectRole::PageTitle, page_title);
    // Track numbers run on across pages: with 20 tracks, page 2 starts at 17 and its loop stops at
    // 20, leaving the page part full.
    const int first = (page - 1) * ph::kDalTracksPerPage + 1;
    for (int t = first; t <= tracks && t < first + ph::kDalTracksPerPage; ++t) {
      c.add(ProjectRole::Button, t);
      c.add(ProjectRole::ButtonLabel, label_of(t));
    }
  }
}

}  // namespace

ProjectFile dal_template(int tracks) {
  Composer c(ProjectFamily::DvdLab);
  add_header(c, tracks);
  add_pages(c, tracks, ph::dal_album_title(), ph::dal_track_label);
  for (int t = 1; t <= tracks; ++t) {
    // One string serves both audio fields, so the two copies of the path stay identical and a
    // single replacement text fits both.
    const std::string audio = ph::dal_track_path(t) + ph::kDalTrackExtension;
    c.add(ProjectRole::Track, t);
    c.add(ProjectRole::AlbumTitle, ph::dal_album_title());
    c.add(ProjectRole::SongTitle, ph::dal_song_title());
    c.add(ProjectRole::Credit, ph::credit_line());
    c.add(ProjectRole::AudioSource, audio);
    c.add(ProjectRole::Audio, audio);
  }
  return c.take();
}

ProjectFile wld_template(int tracks) {
  Composer c(ProjectFamily::DiscWelder);
  add_header(c, tracks);
  for (int i = 0; i < ph::kWldCoverReferences; ++i) {
    c.add(ProjectRole::Cover, kCoverUses[i]);
    // All the cover references name the same picture; only the use text before each one differs.
    c.add(ProjectRole::CoverPicture, ph::wld_cover_picture() + ph::kPictureExtension);
  }
  // The empty title leaves out the PageTitle fields, and the labels are the same texts as the
  // track titles added below.
  add_pages(c, tracks, "", ph::wld_track_title);
  for (int t = 1; t <= tracks; ++t) {
    c.add(ProjectRole::Track, t);
    c.add(ProjectRole::TrackTitle, ph::wld_track_title(t));
    c.add(ProjectRole::Audio, ph::wld_track_path(t) + ph::kWldTrackExtension);
    c.add(ProjectRole::Picture, ph::wld_track_picture(t) + ph::kPictureExtension);
  }
  return c.take();
}

// An index outside 0 to 11 gives an empty string, not a null pointer.
const char* wld_cover_use(int index) {
  return index >= 0 && index < ph::kWldCoverReferences ? kCoverUses[index] : "";
}

std::string build_template_container(ProjectFamily family) {
  const bool wld = family == ProjectFamily::DiscWelder;
  const int count = wld ? ph::kWldMaxTracks : ph::kDalMaxTracks;
  std::string container;
  for (int n = 1; n <= count; ++n) {
    const std::string project = write_project(wld ? wld_template(n) : dal_template(n));
    const std::string entry = pack_record(project);
    // One bad entry discards the whole container. Leaving it out would move each later project
    // down a place, and a delimiter inside it would cut it in two, so lookups by track count would
    // return the wrong project.
    if (project.empty() || entry.empty() ||
        entry.find(kTemplateDelimiter) != std::string::npos)
      return {};
    container += entry;
    container += kTemplateDelimiter;
  }
  return container;
}

}  // namespace lum
