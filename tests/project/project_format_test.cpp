/*
 * Checks the byte format of a project and the disc description drawn from it. write_project turns
 * a ProjectFile into a short header and a run of fields, read_project takes the bytes back, and
 * describe_project gathers the fields into pages, tracks and covers; read_disc_project goes from
 * bytes to disc in one call. The refusal cases start from a sound template and spoil one thing at
 * a time.
 */
#include "project/project_format.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "project/disc_project.h"
#include "project/project_templates.h"
#include "project/template_placeholders.h"

namespace lum {
namespace {

namespace ph = placeholder;

TEST(ProjectFormat, WritesEachTextAfterItsRoleAndByteLength) {
  ProjectFile p;
  p.family = ProjectFamily::DiscWelder;
  p.fields = {{ProjectRole::Volume, "AB"}, {ProjectRole::SongTitle, G("歌")}, {ProjectRole::Audio, ""}};
  const std::string bytes = write_project(p);
  // The header has eight bytes, the seventh for the version and the eighth for the family. The
  // length counts GBK bytes, so one Chinese character gives 2. The literal is split after \x02
  // because A and B would be read as further hex digits, and the explicit sizes keep the zero
  // bytes.
  EXPECT_EQ(bytes, std::string("LMRPRJ\x01W", 8) + std::string("\x01\x02" "AB", 4) +
                       "\x1B\x02" + G("歌") + std::string("\x1E\x00", 2));
  EXPECT_EQ(read_project(bytes), p);

  // The length has a single byte: 256 does not fit and the whole project gives empty bytes, while
  // 255 still makes the round trip.
  p.fields.push_back({ProjectRole::Audio, std::string(256, 'x')});
  EXPECT_EQ(write_project(p), "");
  p.fields.back().text.resize(255);
  EXPECT_EQ(read_project(write_project(p)), p);
}

// The header holds no total, so a cut at the end of a field leaves well-formed fields. That is why
// the cuts are tried on read_disc_project, which also needs the records to agree.
TEST(ProjectFormat, RefusesForeignHeadersAndCutFields) {
  const std::string good = write_project(dal_template(3));
  ASSERT_TRUE(read_project(good));
  std::string other_family = good;
  other_family[7] = 'X';
  std::string other_version = good;
  other_version[6] = 0x02;
  // Seven bytes are one short of the header. The last case lays a ZIP signature over the first
  // four bytes and keeps the rest.
  for (const std::string& bytes : {std::string(), good.substr(0, 7), other_family, other_version,
                                   "PK\x03\x04" + good.substr(4)})
    EXPECT_FALSE(read_project(bytes));
  // Cut anywhere, the project no longer describes a disc.
  for (size_t cut = 0; cut < good.size(); ++cut)
    ASSERT_FALSE(read_disc_project(std::string_view(good).substr(0, cut))) << cut;
}

TEST(DiscProject, TellsEveryTextItsRole) {
  // Seventeen tracks are one more than the 16 buttons of a page, so the last one opens a second
  // page.
  auto disc = describe_project(dal_template(17));
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->kind, DiscKind::DtsAudioDvd);
  ASSERT_EQ(disc->pages.size(), 2u);
  EXPECT_EQ(disc->pages[0].album_title, ph::dal_album_title());
  EXPECT_EQ(disc->pages[0].buttons.size(), 16u);
  ASSERT_EQ(disc->pages[1].buttons.size(), 1u);
  EXPECT_EQ(disc->pages[1].buttons[0].track, 17);
  EXPECT_EQ(disc->pages[1].buttons[0].label, ph::dal_track_label(17));
  ASSERT_EQ(disc->tracks.size(), 17u);
  const ProjectTrack& t = disc->tracks[16];
  EXPECT_EQ(t.number, 17);
  EXPECT_EQ(t.album_title, ph::dal_album_title());
  EXPECT_EQ(t.song_title, ph::dal_song_title());
  EXPECT_EQ(t.credit_line, ph::credit_line());
  EXPECT_EQ(t.audio, ph::dal_track_path(17) + ".dts");
  EXPECT_EQ(t.audio_source, t.audio);

  auto wld = describe_project(wld_template(2));
  ASSERT_TRUE(wld);
  EXPECT_EQ(wld->kind, DiscKind::DvdAudio);
  ASSERT_EQ(wld->covers.size(), 12u);
  EXPECT_EQ(wld->covers[0].use, "menu");
  EXPECT_EQ(wld->covers[0].path, ph::wld_cover_picture() + ".jpg");
  ASSERT_EQ(wld->tracks.size(), 2u);
  EXPECT_EQ(wld->tracks[1].title, ph::wld_track_title(2));
  EXPECT_EQ(wld->tracks[1].audio, ph::wld_track_path(2) + ".mlp");
  EXPECT_EQ(wld->tracks[1].picture, ph::wld_track_picture(2) + ".jpg");
  // A button here repeats the track's title, where the DVD-Lab button above has a label text of
  // its own.
  EXPECT_EQ(wld->pages[0].buttons[1].label, ph::wld_track_title(2));
}

TEST(DiscProject, KindOfADvdLabProjectFollowsItsAudioExtension) {
  const std::pair<const char*, std::optional<DiscKind>> cases[] = {
      {".dts", DiscKind::DtsAudioDvd}, {".wav", DiscKind::AudioDvd},
      {".ac3", DiscKind::Ac3AudioDvd}, {".mp3", std::nullopt}};
  for (auto [ext, kind] : cases) {
    ProjectFile p = dal_template(2);
    // Every extension tried has four bytes, as .dts has, so the swap leaves the rest of the path
    // alone. Both roles change, which keeps a track's two paths equal.
    for (ProjectField& f : p.fields)
      if (f.role == ProjectRole::Audio || f.role == ProjectRole::AudioSource)
        f.text.replace(f.text.size() - 4, 4, ext);
    auto disc = describe_project(p);
    // An unknown extension such as .mp3 still gives a disc, only without a kind.
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->kind, kind) << ext;
  }
}

TEST(DiscProject, RefusesRecordsThatDoNotAgree) {
  // Each call edits a fresh template of three tracks, so no edit meets the effects of another.
  auto edited = [](auto edit) {
    ProjectFile p = dal_template(3);
    edit(p.fields);
    return describe_project(p).has_value();
  };
  using Fields = std::vector<ProjectField>;
  auto find = [](Fields& f, ProjectRole role) {
    return std::find_if(f.begin(), f.end(), [&](const ProjectField& x) { return x.role == role; });
  };
  // The control: if the unedited template were refused, the refusals below would prove nothing.
  EXPECT_TRUE(edited([](Fields&) {}));
  // A role the reader does not know is passed over, not refused.
  EXPECT_TRUE(edited([](Fields& f) { f.push_back({ProjectRole(0x7F), "later"}); }));
  EXPECT_FALSE(edited([&](Fields& f) { find(f, ProjectRole::TrackCount)->text = "4"; }));
  EXPECT_FALSE(edited([&](Fields& f) { find(f, ProjectRole::PageCount)->text = "x"; }));
  EXPECT_FALSE(edited([&](Fields& f) { find(f, ProjectRole::Button)->text = "9"; }));
  // The first track then claims number 2, which the second already has.
  EXPECT_FALSE(edited([&](Fields& f) { find(f, ProjectRole::Track)->text = "2"; }));
  EXPECT_FALSE(edited([&](Fields& f) { f.erase(find(f, ProjectRole::Track)); }));
  // A song title ahead of every track record has no track to belong to.
  EXPECT_FALSE(edited([&](Fields& f) { f.insert(f.begin(), {ProjectRole::SongTitle, "x"}); }));
}

}  // namespace
}  // namespace lum
