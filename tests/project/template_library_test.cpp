/*
 * Loads both template containers into one library and checks, for each track count up to the
 * capacity, that the entry inflates, holds its placeholder texts the expected number of times and
 * reads back as a disc of the right kind and size. The placeholders are GBK texts and are counted
 * in the raw project bytes. The tests of the Templates fixture share the library and only read it;
 * splitting a container is tested on small ones made on the spot.
 */
#include "project/template_library.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "core/packed_record.h"
#include "project/disc_project.h"
#include "project/fit_to_placeholder.h"
#include "project/template_placeholders.h"
#include "resources/template_containers.h"

namespace lum {
namespace {

namespace ph = placeholder;

// Non-overlapping occurrences, byte for byte.
int count(std::string_view hay, std::string_view needle) {
  // The search goes on behind each find, so "aa" counts twice in "aaaa", at 0 and 2. The needle
  // must not be empty, or the position would never move.
  int n = 0;
  for (size_t at = hay.find(needle); at != std::string_view::npos;
       at = hay.find(needle, at + needle.size()))
    ++n;
  return n;
}

// Occurrences of `needle` that `after` does not follow directly.
int count_not_followed_by(std::string_view hay, std::string_view needle, std::string_view after) {
  // A needle at the very end of the text counts too: substr then gives an empty or shortened
  // piece, which differs from `after`.
  int n = 0;
  for (size_t at = hay.find(needle); at != std::string_view::npos;
       at = hay.find(needle, at + needle.size()))
    if (hay.substr(at + needle.size(), after.size()) != after) ++n;
  return n;
}

// Owns the library for the whole suite: it is loaded once before the first test and deleted after
// the last, so a test must not change it.
class Templates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library = new TemplateLibrary(
        load_template_library(dal_template_container(), wld_template_container()));
  }
  static void TearDownTestSuite() { delete library; }
  static TemplateLibrary* library;
};
// Null until SetUpTestSuite has run, so it cannot be used while test cases are being registered.
TemplateLibrary* Templates::library = nullptr;

TEST_F(Templates, PlaceholdersHaveTheirByteLengths) {
  const std::pair<std::string, size_t> cases[] = {
      {ph::dal_base_path(), 35},       {ph::wld_base_path(), 35},
      {ph::dal_track_label(7), 31},    {ph::dal_song_title(), 42},
      {ph::dal_track_path(99), 82},    {ph::dal_album_title(), 30},
      {ph::credit_line(), 31},         {ph::wld_track_title(192), 29},
      {ph::wld_track_path(100), 90},   {ph::wld_track_picture(1), 90},
      {ph::wld_cover_picture(), 90},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(text.size(), bytes) << gbk_to_utf8(text);
  // 35 bytes of base path, 5 for the folder with its backslash, 3 digits and 39 fillers make the
  // 82 bytes above; each Chinese character counts as two.
  EXPECT_EQ(ph::dal_track_path(5), G("E:\\DTS_Music\\光碟\\5.1DTS-Audio-DVD\\曲目\\005") +
                                       std::string(39, 'q'));
  EXPECT_EQ(ph::wld_cover_picture(),
            G("E:\\DTS_Music\\光碟\\5.1DVD-Audio\\001\\图片\\") + std::string(50, 'f'));
}

TEST_F(Templates, CapacitiesByKind) {
  // The three kinds a DVD-Lab project can have share one limit.
  const std::pair<DiscKind, int> cases[] = {{DiscKind::DtsAudioDvd, 99},
                                            {DiscKind::DvdAudio, 192},
                                            {DiscKind::AudioDvd, 99},
                                            {DiscKind::Ac3AudioDvd, 99}};
  for (auto [kind, capacity] : cases) EXPECT_EQ(template_capacity(*library, kind), capacity);
}

TEST_F(Templates, EveryDvdLabEntryHoldsExactlyItsPlaceholders) {
  for (int n = 1; n <= 99; ++n) {
    SCOPED_TRACE(n);
    const std::string p = template_for(*library, DiscKind::DtsAudioDvd, n);
    ASSERT_FALSE(p.empty());
    // Rounds up to pages of 16 buttons: 16 tracks give 31 / 16 = 1 page, 17 give 32 / 16 = 2.
    const int pages = (n + 15) / 16;
    for (int t = 1; t <= n; ++t) {
      EXPECT_EQ(count(p, ph::dal_track_label(t)), 1) << t;
      // Twice, because a track names its file both as audio and as audio source.
      EXPECT_EQ(count(p, ph::dal_track_path(t)), 2) << t;
      EXPECT_EQ(count_not_followed_by(p, ph::dal_track_path(t), ".dts"), 0) << t;
    }
    // The label after the last track must be missing, which shows that the entry is not one made
    // for more tracks.
    EXPECT_EQ(count(p, ph::dal_track_label(n + 1)), 0);
    EXPECT_EQ(count(p, ph::dal_song_title()), n);
    // The album title stands once for each track and once on each page: 17 tracks on 2 pages give
    // 19.
    EXPECT_EQ(count(p, ph::dal_album_title()), n + pages);
    EXPECT_EQ(count(p, ph::credit_line()), n);
    // The base path and ".dts" stand only in the track paths.
    EXPECT_EQ(count(p, ph::dal_base_path()), 2 * n);
    EXPECT_EQ(count(p, ".dts"), 2 * n);
    auto disc = read_disc_project(p);
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->kind, DiscKind::DtsAudioDvd);
    EXPECT_EQ(disc->tracks.size(), size_t(n));
    EXPECT_EQ(disc->pages.size(), size_t(pages));
  }
}

TEST_F(Templates, EveryDiscWelderEntryHoldsExactlyItsPlaceholders) {
  for (int n = 1; n <= 192; ++n) {
    SCOPED_TRACE(n);
    const std::string p = template_for(*library, DiscKind::DvdAudio, n);
    ASSERT_FALSE(p.empty());
    for (int t = 1; t <= n; ++t) {
      // Once as the track's title and once as its button's label.
      EXPECT_EQ(count(p, ph::wld_track_title(t)), 2) << t;
      EXPECT_EQ(count(p, ph::wld_track_path(t)), 1) << t;
      EXPECT_EQ(count_not_followed_by(p, ph::wld_track_path(t), ".mlp"), 0) << t;
      EXPECT_EQ(count(p, ph::wld_track_picture(t)), 1) << t;
      EXPECT_EQ(count_not_followed_by(p, ph::wld_track_picture(t), ".jpg"), 0) << t;
    }
    EXPECT_EQ(count(p, ph::wld_track_title(n + 1)), 0);
    EXPECT_EQ(count(p, ph::wld_cover_picture()), 12);
    EXPECT_EQ(count_not_followed_by(p, ph::wld_cover_picture(), ".jpg"), 0);
    // One audio path and one picture for each track, plus the 12 covers: 3 tracks give 18.
    EXPECT_EQ(count(p, ph::wld_base_path()), 2 * n + 12);
    EXPECT_EQ(count(p, ".dts"), 0);
    auto disc = read_disc_project(p);
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->kind, DiscKind::DvdAudio);
    EXPECT_EQ(disc->tracks.size(), size_t(n));
  }
}

// Filling the song placeholders one after another, first occurrence each
// time, gives track t the t-th song: they stand in track order.
TEST_F(Templates, SongTitlesStandInTrackOrder) {
  std::string p = template_for(*library, DiscKind::DtsAudioDvd, 40);
  for (int t = 1; t <= 40; ++t) {
    const std::string song = fit_to_placeholder(ph::dal_song_title(), "song " + std::to_string(t));
    // The span taken out is measured by the new text, so the fitted song must be exactly as long
    // as the placeholder. Another length would also contradict the length byte before the field
    // and shift all that follows. Once filled, the placeholder no longer matches, and the next
    // find reaches the next track.
    p.replace(p.find(ph::dal_song_title()), song.size(), song);
  }
  auto disc = read_disc_project(p);
  ASSERT_TRUE(disc);
  for (const ProjectTrack& track : disc->tracks)
    EXPECT_EQ(track.song_title,
              fit_to_placeholder(ph::dal_song_title(), "song " + std::to_string(track.number)));
}

TEST_F(Templates, EntriesOutOfRangeOrDamagedGiveEmptyBytes) {
  EXPECT_TRUE(template_for(*library, DiscKind::DtsAudioDvd, 0).empty());
  EXPECT_TRUE(template_for(*library, DiscKind::DtsAudioDvd, 100).empty());
  EXPECT_TRUE(template_for(*library, DiscKind::DvdAudio, 193).empty());
  // The capacity itself is still in range.
  EXPECT_FALSE(template_for(*library, DiscKind::DvdAudio, 192).empty());

  const std::string good = library->entries(ProjectFamily::DvdLab).front();
  std::string wrong_magic = good;
  // One flipped bit in the first byte is enough for a refusal.
  wrong_magic[0] ^= 0x01;
  std::string damaged = good;
  // XOR with a value other than zero is certain to change the byte, whatever it was.
  damaged[good.size() / 2] ^= 0x5A;
  for (const std::string& entry : {wrong_magic, damaged, good.substr(0, 7), std::string()})
    EXPECT_TRUE(inflate_template_entry(entry).empty());
  // The untouched entry inflates, so the empty results above come from the damage.
  EXPECT_FALSE(inflate_template_entry(good).empty());
}

// A delimiter ends an entry rather than parting two: a lone delimiter gives one empty entry, an
// empty container none. Bytes after the last delimiter still form an entry.
TEST(TemplateContainer, SplitsAtEachDelimiterAndDropsAnEmptyRemainder) {
  const std::string d(kTemplateDelimiter);
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"a" + d + "bb" + d, {"a", "bb"}},
      {"a" + d + "bb", {"a", "bb"}},
      {"a" + d + d + "c" + d, {"a", "", "c"}},
      {"", {}},
      {d, {""}},
  };
  for (const auto& [container, entries] : cases)
    EXPECT_EQ(split_template_container(container), entries);
  // Bytes of any value, also those that look like the lead byte of a
  // two-byte character right before the delimiter.
  const std::string binary = std::string("\x81\xFE\x00", 3);
  // The split has to compare plain bytes: read as GBK, \xB0 could pair with the delimiter's first
  // byte and hide it.
  EXPECT_EQ(split_template_container(binary + d + "\xB0" + d),
            (std::vector<std::string>{binary, "\xB0"}));
}

}  // namespace
}  // namespace lum
