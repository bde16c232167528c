/*
 * Fills project templates in memory for invented discs and reads the result back by role, so the
 * texts can be compared without the authoring programs. request() describes a disc,
 * project_replacements() turns it into find-and-put pairs, filled() applies them through a
 * ProjectBuffer, and texts_of() collects the fields of one role. A filled project keeps the
 * template's byte size, so texts are padded with blanks or cut to their placeholder's width. The
 * last test calls generate_project() itself and checks the file it writes.
 */
#include "disc/generate_project.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "disc/admit_tracks.h"
#include "disc/disc_pictures.h"
#include "project/fit_to_placeholder.h"
#include "project/project_format.h"
#include "project/template_placeholders.h"
#include "support/recording_work_panel.h"
#include "support/temp_folder.h"
#include "test_library.h"

namespace lum {
namespace {

namespace ph = placeholder;

// The template the program carries for the kind and number of tracks.
std::string template_bytes(DiscKind kind, int tracks) {
  return template_for(disc_test::library(), kind, tracks);
}

// A disc in folder /discs/Disc/ with tracks named after `titles`, as
// admission would have named them.
ProjectRequest request(DiscKind kind, SoundType sound, int mode,
                       const std::vector<std::string>& titles) {
  ProjectRequest r;
  r.options.kind = kind;
  r.options.sound = sound;
  // The mode is a plain number so that tests can count through it; 0 keeps the titles and the
  // credit, while 1 and 2 blank them.
  r.options.picture_mode = static_cast<PictureMode>(mode);
  r.disc_folder = G("/discs/光盘一/");
  r.disc_name = G("光盘一");
  for (size_t i = 0; i < titles.size(); ++i) {
    // Track numbers start at 1, and the track's paths are built from disc_folder, which therefore
    // has to be set before this loop.
    const int t = static_cast<int>(i) + 1;
    r.tracks.push_back(disc_track_for(kind, t, "/music/" + titles[i] + ".wav", r.disc_folder));
  }
  r.cover_picture = cover_picture_name(kind);
  return r;
}

// Each title mixes a two-byte GBK character with ASCII, for example 歌song 1, so a width counted in
// characters instead of bytes would show up.
std::vector<std::string> titles(int n) {
  std::vector<std::string> t;
  for (int i = 1; i <= n; ++i) t.push_back(G("歌") + "song " + std::to_string(i));
  return t;
}

std::string filled(const std::string& bytes, const ProjectRequest& r) {
  ProjectBuffer b;
  b.set(bytes);
  b.apply(project_replacements(r));
  return b.bytes();
}

// The texts of one role, in file order.
std::vector<std::string> texts_of(const std::string& project, ProjectRole role) {
  std::vector<std::string> out;
  auto file = read_project(project);
  // A project that cannot be read fails the test here but returns an empty list instead of
  // stopping, so the caller's comparison runs on.
  EXPECT_TRUE(file.has_value());
  if (file)
    for (const auto& f : file->fields)
      if (f.role == role) out.push_back(f.text);
  return out;
}

std::vector<std::string> repeated(const std::string& text, size_t n) {
  return std::vector<std::string>(n, text);
}

// Three ways of applying the same list must agree byte for byte: apply(), apply_in_one_scan(), and
// one replace() call per entry in list order, which is the plain reference.
TEST(GenerateProject, EveryTemplateFillsAsTheReplacementsOneByOneWouldAndKeepsNoPlaceholder) {
  struct {
    DiscKind kind;
    int capacity;
  } families[] = {{DiscKind::DtsAudioDvd, 99}, {DiscKind::DvdAudio, 192}};
  const DiscKind dal_kinds[] = {DiscKind::DtsAudioDvd, DiscKind::AudioDvd, DiscKind::Ac3AudioDvd};
  for (const auto& f : families) {
    for (int n = 1; n <= f.capacity; ++n) {
      // Every size once, with the kinds, sound types and modes in turn.
      const DiscKind kind = f.kind == DiscKind::DvdAudio ? f.kind : dal_kinds[n % 3];
      // On the first family n % 3 picks kind and sound together and n % 5 the mode, so the
      // combinations repeat after 15 sizes. For n = 7 the disc is an AudioDvd with sound value 2
      // and mode 2.
      const ProjectRequest r = request(kind, static_cast<SoundType>(1 + n % 3), n % 5, titles(n));
      const std::string bytes = template_bytes(kind, n);
      ASSERT_FALSE(bytes.empty()) << n;
      ProjectBuffer direct;
      direct.set(bytes);
      for (const auto& s : project_replacements(r)) direct.replace(s.find, s.put, s.most);
      ProjectBuffer one_scan;
      one_scan.set(bytes);
      one_scan.apply_in_one_scan(project_replacements(r));
      const std::string& fast = one_scan.bytes();
      ASSERT_EQ(filled(bytes, r), fast);
      ASSERT_EQ(fast, direct.bytes()) << "kind " << static_cast<int>(kind) << ", " << n << " tracks";
      // A put text of another length would shift the bytes behind it, so the size is checked for
      // each track count.
      ASSERT_EQ(fast.size(), bytes.size());
      EXPECT_FALSE(text::contains(fast, ph::dal_base_path())) << n;
      EXPECT_FALSE(text::contains(fast, ph::wld_base_path())) << n;
      EXPECT_FALSE(text::contains(fast, ph::dal_song_title())) << n;
    }
  }
}

// Labels are padded to 31 bytes (8 for 01.First and 23 blanks) and song titles to 42 (8 and 34).
// The album title of a DTS disc is the placeholder's own text, so it stays as the template has it.
TEST(GenerateProject, AOneTrackDtsDiscWithoutBackground) {
  const ProjectRequest r = request(DiscKind::DtsAudioDvd, SoundType::Surround, 0, {"first"});
  const std::string p = filled(template_bytes(DiscKind::DtsAudioDvd, 1), r);
  EXPECT_EQ(texts_of(p, ProjectRole::ButtonLabel), repeated("01.First" + std::string(23, ' '), 1));
  EXPECT_EQ(texts_of(p, ProjectRole::SongTitle), repeated("01.First" + std::string(34, ' '), 1));
  // Named relative to the project's folder.
  const std::string audio = G("曲目/") + "01.First" + std::string(82 - 13, ' ') + ".dts";
  // The reference is 82 bytes before the extension: 5 for the folder in GBK, 8 for 01.First and 69
  // blanks. The AudioSource and Audio roles together hold it twice.
  std::vector<std::string> references = texts_of(p, ProjectRole::AudioSource);
  for (const auto& a : texts_of(p, ProjectRole::Audio)) references.push_back(a);
  EXPECT_EQ(references, repeated(audio, 2));
  EXPECT_EQ(texts_of(p, ProjectRole::AlbumTitle), repeated(ph::dal_album_title(), 1));
  EXPECT_EQ(texts_of(p, ProjectRole::PageTitle), repeated(ph::dal_album_title(), 1));
  EXPECT_EQ(texts_of(p, ProjectRole::Credit), repeated(ph::credit_line(), 1));
}

// Mode 1 overwrites these texts with as many blanks as their placeholders are wide, 30, 42 and 31
// bytes; the button label keeps the track name.
TEST(GenerateProject, BackgroundPicturesBlankTheAlbumSongAndCredit) {
  const ProjectRequest r = request(DiscKind::DtsAudioDvd, SoundType::Surround, 1, {"first"});
  const std::string p = filled(template_bytes(DiscKind::DtsAudioDvd, 1), r);
  EXPECT_EQ(texts_of(p, ProjectRole::ButtonLabel), repeated("01.First" + std::string(23, ' '), 1));
  EXPECT_EQ(texts_of(p, ProjectRole::AlbumTitle), repeated(std::string(30, ' '), 1));
  EXPECT_EQ(texts_of(p, ProjectRole::PageTitle), repeated(std::string(30, ' '), 1));
  EXPECT_EQ(texts_of(p, ProjectRole::SongTitle), repeated(std::string(42, ' '), 1));
  EXPECT_EQ(texts_of(p, ProjectRole::Credit), repeated(std::string(31, ' '), 1));
}

// A Mixed Audio-DVD gets the stereo title, while a DTS disc keeps its 5.1 title even when Stereo.
// With 17 tracks the project has 2 page titles and 17 album titles.
TEST(GenerateProject, AlbumTitlesAndTrackExtensionsFollowKindAndSoundType) {
  struct {
    DiscKind kind;
    SoundType sound;
    int mode;
    const char* album;  // UTF-8
    const char* extension;
  } cases[] = {
      {DiscKind::AudioDvd, SoundType::Stereo, 0, "      Audio-DVD音乐光碟       ", ".wav"},
      {DiscKind::AudioDvd, SoundType::Mixed, 0, "      Audio-DVD音乐光碟       ", ".wav"},
      {DiscKind::AudioDvd, SoundType::Surround, 0, "  5.1环绕声Audio-DVD音乐光碟  ", ".wav"},
      {DiscKind::AudioDvd, SoundType::Stereo, 2, "                              ", ".wav"},
      {DiscKind::Ac3AudioDvd, SoundType::Surround, 0, "5.1环绕声AC3-Audio-DVD音乐光碟", ".ac3"},
      {DiscKind::Ac3AudioDvd, SoundType::Stereo, 0, "    AC3-Audio-DVD音乐光碟     ", ".ac3"},
      {DiscKind::DtsAudioDvd, SoundType::Stereo, 0, "5.1环绕声DTS-Audio-DVD音乐光碟", ".dts"},
  };
  for (const auto& c : cases) {
    const ProjectRequest r = request(c.kind, c.sound, c.mode, titles(17));
    const std::string p = filled(template_bytes(c.kind, 17), r);
    // The width is counted in GBK bytes: the AC3 surround title is 3 for 5.1, 6 for 环绕声, 13 for
    // AC3-Audio-DVD and 8 for 音乐光碟.
    EXPECT_EQ(G(c.album).size(), 30u);
    EXPECT_EQ(texts_of(p, ProjectRole::PageTitle), repeated(G(c.album), 2)) << c.album;
    EXPECT_EQ(texts_of(p, ProjectRole::AlbumTitle), repeated(G(c.album), 17)) << c.album;
    const auto audio = texts_of(p, ProjectRole::Audio);
    ASSERT_EQ(audio.size(), 17u);
    for (size_t i = 0; i < audio.size(); ++i)
      EXPECT_EQ(audio[i], r.tracks[i].project_path + c.extension);
    EXPECT_EQ(texts_of(p, ProjectRole::Credit),
              repeated(c.mode ? std::string(31, ' ') : ph::credit_line(), 17));
  }
}

// The song title placeholder is the same text for every track, so which title lands where depends
// on replacing one occurrence at a time in track order. Label placeholders carry the track number
// and do not depend on that order.
TEST(GenerateProject, SongTitlesFillTheirPlaceholdersInTrackOrder) {
  const ProjectRequest r = request(DiscKind::DtsAudioDvd, SoundType::Mixed, 0, titles(20));
  const std::string p = filled(template_bytes(DiscKind::DtsAudioDvd, 20), r);
  const auto songs = texts_of(p, ProjectRole::SongTitle);
  const auto labels = texts_of(p, ProjectRole::ButtonLabel);
  ASSERT_EQ(songs.size(), 20u);
  for (int t = 1; t <= 20; ++t) {
    const std::string name = disc_track_name(t, r.tracks[t - 1].source_path);
    EXPECT_EQ(songs[t - 1], fit_to_placeholder(ph::dal_song_title(), name));
    EXPECT_EQ(labels[t - 1], fit_to_placeholder(ph::dal_track_label(t), name));
  }
}

TEST(GenerateProject, LongTitlesAreCutToTheLabel) {
  // "01." and 28 letters: 31 bytes; "01." and 29 letters: cut to 30 and a blank.
  const ProjectRequest r = request(DiscKind::DtsAudioDvd, SoundType::Surround, 0,
                                   {std::string(28, 'a'), std::string(29, 'b')});
  // Names also get a capital first letter, so the second label is 02.B plus 26 more letters: 30
  // bytes, then one blank to reach 31.
  const std::string p = filled(template_bytes(DiscKind::DtsAudioDvd, 2), r);
  EXPECT_EQ(texts_of(p, ProjectRole::ButtonLabel),
            (std::vector<std::string>{"01.A" + std::string(27, 'a'),
                                      "02.B" + std::string(26, 'b') + " "}));
}

TEST(GenerateProject, ADvdAudioDiscOfThreeTracks) {
  const ProjectRequest r = request(DiscKind::DvdAudio, SoundType::Surround, 0, titles(3));
  const std::string p = filled(template_bytes(DiscKind::DvdAudio, 3), r);
  const auto track_titles = texts_of(p, ProjectRole::TrackTitle);
  const auto labels = texts_of(p, ProjectRole::ButtonLabel);
  const auto audio = texts_of(p, ProjectRole::Audio);
  const auto pictures = texts_of(p, ProjectRole::Picture);
  ASSERT_EQ(audio.size(), 3u);
  ASSERT_EQ(pictures.size(), 3u);
  // A title is expected twice over both roles together, so the roles are pooled before counting.
  std::vector<std::string> all_titles = track_titles;
  all_titles.insert(all_titles.end(), labels.begin(), labels.end());
  for (int t = 1; t <= 3; ++t) {
    const std::string title = fit_to_placeholder(ph::wld_track_title(t),
                                                 disc_track_name(t, r.tracks[t - 1].source_path));
    EXPECT_EQ(std::count(all_titles.begin(), all_titles.end(), title), 2) << t;
    EXPECT_EQ(audio[t - 1], r.tracks[t - 1].project_path + ".mlp");
    const std::string picture = pictures[t - 1];
    EXPECT_EQ(r.disc_folder + picture,
              track_picture_path(DiscKind::DvdAudio, r.disc_folder, r.tracks[t - 1]) + ".jpg");
    EXPECT_EQ(picture.rfind(G("图片/") + "0" + std::to_string(t) + ".", 0), 0u);
    EXPECT_EQ(picture.size(), 94u);
  }
  EXPECT_EQ(texts_of(p, ProjectRole::CoverPicture), repeated(r.cover_picture + ".jpg", 12));
  EXPECT_EQ(r.cover_picture, fit_to_placeholder(ph::wld_cover_picture(), G("图片/封面")));
}

TEST(GenerateProject, WritesTheProjectNamedAfterTheDisc) {
  testing::TempFolder tmp;
  testing::RecordingWorkPanel panel;
  ProjectRequest r = request(DiscKind::AudioDvd, SoundType::Stereo, 0, titles(2));
  r.disc_folder = tmp.path();
  r.disc_name = "Disc";
  fs::write_file(tmp.path() + "Disc.dal", "an older and much longer project than this one will be");
  const std::string bytes = template_bytes(DiscKind::AudioDvd, 2);
  EXPECT_EQ(generate_project(bytes, r, panel), tmp.path() + "Disc.dal");
  EXPECT_EQ(fs::read_file(tmp.path() + "Disc.dal", 1 << 20).value_or(""), filled(bytes, r));
  EXPECT_EQ(panel.texts, repeated(G("正在编辑生成最终音乐光盘数据，请稍后……"), 1));
  EXPECT_TRUE(panel.visible);
  // The extension follows the kind, .dal or .wld. Empty template bytes still give a path and a
  // file of 0 bytes, so the returned path alone does not show that the template was damaged.
  r.options.kind = DiscKind::DvdAudio;
  EXPECT_EQ(generate_project("", r, panel), tmp.path() + "Disc.wld");
  EXPECT_EQ(fs::size_of(tmp.path() + "Disc.wld"), 0);  // a damaged template: an empty project
}

}  // namespace
}  // namespace lum
