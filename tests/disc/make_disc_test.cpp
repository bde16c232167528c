#include "disc/make_disc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <map>

#include "convert/conversion_target.h"
#include "core/gbk_text.h"
#include "disc/admission_tools.h"
#include "disc/admit_tracks.h"
#include "disc/disc_folder.h"
#include "disc/disc_format.h"
#include "disc_fixture.h"
#include "project/fit_to_placeholder.h"
#include "project/project_format.h"
#include "project/template_placeholders.h"
#include "recording_disc_window.h"
#include "support/jpeg_quality.h"
#include "support/recording_shell.h"
#include "support/tool_runner_doubles.h"
#include "test_library.h"

namespace lum {
namespace {

using disc_test::info;

using disc_test::library;

// The values are codec, channel layout, bit rate and sampling rate, all as text. A DTS disc copies
// such a stream byte for byte, while the 5.1 wav used in the tests has to pass through the
// converter.
const StreamInfo kDts51 = info("dts", "5.1", "1510", "48");
const StreamInfo kMlp51 = info("mlp", "5.1", "", "96");

struct MakeDisc : ::testing::Test {
  testing::TempFolder tmp;
  WorkPaths work;
  InstalledApps apps;
  bool command_running = false;
  std::vector<std::string> tracks;  // the disc's, in order
  disc_test::RecordingDiscWindow window;
  testing::ScriptedDialogs dialogs;
  testing::RecordingShell shell;
  doubles::ScriptRunner runner;
  disc_test::PlannedProbe probe;
  disc_test::PlannedConverter converter;
  FileSystemCopier copier;
  std::string out, music, dvdlab, backgrounds, record;
  // Must stay below the members it is built from, because members are initialised in declaration
  // order. Tracks added after this point are seen by make_disc, so the context has to refer to the
  // fixture's list and not hold a copy of it.
  DiscMakerContext ctx{work, apps, command_running,   tracks,    window, dialogs,   shell, runner,
                       probe,   converter, copier, library(), ""};

  void SetUp() override {
    work.drive_root = tmp.make_folder("drive/");
    work.output_root = out = tmp.make_folder("out/");
    // The output tree is built in advance, one folder per conversion target, so that converted
    // files and captures have somewhere to go. The folders below it hold the captures (背景) and the
    // finished discs (光盘).
    for (const auto& t : conversion_targets()) tmp.make_folder(std::string("out/") + t.subfolder);
    for (const char* f : {"背景/", "光盘/", "音轨/"}) tmp.make_folder("out/" + G(f));
    music = tmp.make_folder("music/");
    dvdlab = tmp.make_folder("opt/DVDlabPRO/");
    backgrounds = tmp.make_folder("opt/DVDlabPRO/Backgrounds/");
    converter.folder = out + "DTS(DVD)/";
    // Gives every application a path, so it counts as installed. With a path missing, extra
    // warnings would join dialogs.messages and the tests that expect exactly one message would
    // fail.
    for (auto& p : apps.paths) p = tmp.path() + "opt/app.exe";
    // The Backgrounds folder made above lies beside this executable. Discs made for DVD-lab put
    // copies of their pictures there, so the two paths have to stay in step.
    apps.path(AppKind::DvdLabPro) = dvdlab + "DVDlabPRO.exe";
    // The record outlives a single make_disc call. It is how a later disc tells the pictures of
    // earlier discs from those that belong to DVD-lab's own library.
    ctx.backgrounds_record = record = tmp.path() + "backgrounds-record.txt";
  }
  // Writes the source, plans the probe's answer under its full path and appends it to the disc's
  // order. The file needs no real audio; distinct bytes let a test tell which source a copy came
  // from. Adding a name again overwrites both the file and its planned answer.
  std::string add(const std::string& name, StreamInfo i, const std::string& bytes = "audio") {
    const std::string p = tmp.write("music/" + name, bytes);
    probe.infos[p] = i;
    tracks.push_back(p);
    return p;
  }
  // Makes the disc `name` in the output folder's 光盘 folder.
  std::string make(const std::string& name = "Disc") {
    // Queues exactly one answer for the one save dialog that a run opens. A test that calls
    // make_disc directly either queues its own path or leaves the queue empty to act as a
    // cancelled dialog.
    dialogs.save_answers.push_back(out + G("光盘/") + name);
    return make_disc(ctx);
  }
  // Fixed to the default name, so a disc made as "Other" or "Third" lies beside this folder, not
  // in it.
  std::string disc() const { return out + G("光盘/") + "Disc/"; }
  // Sorted by bytes, which makes indexes into the result dependable: names that start with a digit
  // come before GBK names, whose first byte is above ASCII. In a track folder the list file
  // therefore comes last.
  std::vector<std::string> files_in(const std::string& folder) const {
    auto names = fs::list_folder(folder, "*", fs::EntryKind::Files);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string read(const std::string& path) const {
    // Reads up to 16 MiB (1 << 24). A file that can't be read gives a marker text, so a failed
    // comparison shows at once that the file was absent and not just different.
    return fs::read_file(path, 1 << 24).value_or("<missing>");
  }
};

// One lower-case extension is dropped and no more: "x.dal.dal" keeps its first ".dal" and
// "Disc.DAL" stays whole. A bare ".dal" is kept too, since dropping it would leave no name. Names
// go through G first, so the cut has to work on GBK bytes.
TEST(DiscFolder, TheDiscNameDropsAProjectExtension) {
  struct {
    const char* typed;
    const char* name;
  } cases[] = {
      {"Disc.dal", "Disc"},   {"Disc.wld", "Disc"},     {"Disc", "Disc"},
      {"Disc.DAL", "Disc.DAL"}, {"Disc.dts", "Disc.dts"}, {"光盘.dal", "光盘"},
      {"ab;.wl", "ab"},       {"x.dal.dal", "x.dal"},  {".dal", ".dal"}, {"", ""},
      {"歌曲名称", "歌曲名称"},
  };
  for (const auto& c : cases) EXPECT_EQ(disc_name_from(G(c.typed)), G(c.name)) << c.typed;
  EXPECT_EQ(disc_file_filter(DiscKind::DvdAudio), G("DVD-Audio音乐光盘|*.wld"));
  EXPECT_EQ(disc_file_filter(DiscKind::Ac3AudioDvd), G("AC3-Audio-DVD音乐光盘|*.dal"));
}

TEST_F(MakeDisc, AnEmptyListIsToldAndNothingIsAsked) {
  EXPECT_EQ(make_disc(ctx), "");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("请在主窗口添加音乐文件！！"));
  EXPECT_EQ(dialogs.messages[0].title, G("提示"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(dialogs.save_dialogs.empty());
  EXPECT_FALSE(window.panel.visible);
  // The only call is the return to the design canvas. Handles are not hidden and nothing is
  // captured, because the empty list ends the run before any work starts.
  EXPECT_EQ(window.calls, std::vector<std::string>{"show design"});
}

TEST_F(MakeDisc, ACancelledSaveDialogMakesNothing) {
  add("a.dts", kDts51);
  // Called directly, with no answer queued, so the dialog returns as cancelled. The checks below
  // show that the dialog was opened properly, yet nothing was probed or written and no message
  // appeared.
  EXPECT_EQ(make_disc(ctx), "");
  ASSERT_EQ(dialogs.save_dialogs.size(), 1u);
  EXPECT_EQ(dialogs.save_dialogs[0].title, G("输入保存光盘文件名："));
  EXPECT_EQ(dialogs.save_dialogs[0].filter, G("DTS-Audio-DVD音乐光盘|*.dal"));
  EXPECT_EQ(dialogs.save_dialogs[0].start_folder, out + G("光盘/"));
  EXPECT_TRUE(probe.probed.empty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(files_in(out + G("光盘/")).empty());
}

TEST_F(MakeDisc, AStopDuringAdmissionMakesNoDiscAndAnEarlierStopIsForgotten) {
  runner.request_stop();  // pressed before the make button
  add("a.dts", kDts51);
  add("b.wav", info("wav", "5.1", "", "48"));
  add("c.dts", kDts51);
  // The wav is the only track that needs converting, so the stop arrives while the second track is
  // in work, after the first was already copied. That is why two tracks are probed and the third
  // is never reached.
  converter.while_converting = [&] { runner.request_stop(); };
  EXPECT_EQ(make("Disc.dal"), "");
  EXPECT_EQ(probe.probed.size(), 2u);
  ASSERT_EQ(dialogs.messages.size(), 1u) << "neither the no-music nor the completion message";
  EXPECT_EQ(dialogs.messages[0].text, G("已停止制作音乐光盘，本次写入光盘文件夹的曲目已删除。"));
  EXPECT_TRUE(shell.opened.empty());
  // The copy of the first track and the folders this run made are gone.
  EXPECT_FALSE(fs::exists(disc()));
  EXPECT_FALSE(fs::exists(disc() + "Disc.dal"));
  EXPECT_FALSE(fs::exists(disc() + G("曲目/") + G("曲目列表.txt")));
  EXPECT_FALSE(window.panel.visible);
  EXPECT_EQ(window.calls.back(), "show design");
  using Start = testing::RecordingWorkPanel::RowStart;
  // Two row starts out of three tracks: the stop ends the loop before c.dts gets a row.
  EXPECT_EQ(window.panel.rows, (std::vector<Start>{{0, 1, 3}, {1, 2, 3}}));
}

TEST_F(MakeDisc, ADtsDiscWithoutBackgroundHasNoPicturesAndATrackList) {
  const std::string a = add("01 - first.dts", kDts51, "first");
  add("second.dts", kDts51, "second");
  add("third.wav", info("wav", "5.1", "", "48"));  // converted
  // Files that were in the shared folders before the run. They must still be there afterwards,
  // while the converter's temporary output in the same folder must be gone.
  fs::write_file(out + "DTS(DVD)/readme.txt", "the user's");
  fs::write_file(backgrounds + "library.jpg", "theirs");
  const std::string project = make("Disc.dal");
  EXPECT_EQ(project, disc() + "Disc.dal");

  const std::string copies_folder = disc() + G("曲目/");
  // Titles come from the file names: "01 - first" loses its own number, gets a capital and is
  // numbered again by its place on the disc, which gives "01.First".
  EXPECT_EQ(read(copies_folder + G("曲目列表.txt")), "01.First\r\n02.Second\r\n03.Third\r\n");
  auto copies = files_in(copies_folder);
  ASSERT_EQ(copies.size(), 4u);  // three tracks and the list
  // The path inside the project has to fill its placeholder. In GBK "曲目/" is 5 bytes and
  // "01.First" is 8, so 82 - 13 = 69 spaces follow, and the extension comes after the 82nd byte.
  // The file on disk carries the same spaces, or the project could not find it.
  EXPECT_EQ(copies[0], "01.First" + std::string(82 - (G("曲目/").size() + 8), ' ') + ".dts");
  EXPECT_EQ(read(copies_folder + copies[0]), "first");
  EXPECT_EQ(read(copies_folder + copies[2]), "converted");
  EXPECT_TRUE(files_in(disc() + G("图片/")).empty());
  EXPECT_TRUE(window.captures.empty());
  EXPECT_EQ(files_in(backgrounds), std::vector<std::string>{"library.jpg"});
  EXPECT_EQ(files_in(out + "DTS(DVD)/"), std::vector<std::string>{"readme.txt"});

  auto file = read_project(read(project));
  ASSERT_TRUE(file.has_value());
  int audio = 0;
  for (const auto& f : file->fields) {
    if (f.role == ProjectRole::Audio) {
      // EXPECT_EQ evaluates its arguments once, so the index moves on by one per audio field. The
      // count check after the loop makes sure that all three tracks were matched, in order.
      EXPECT_EQ(f.text, G("曲目/") + copies[audio++]);  // beside the project
    }
  }
  EXPECT_EQ(audio, 3);

  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            G("恭喜你，音乐光盘制作完成，请打开 ") + project + G(" 进行刻录或制作光盘镜像！"));
  EXPECT_EQ(dialogs.messages[0].title, G("提示"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
  // The folder is opened first and the project second. The project is opened only when the
  // application for this kind of disc is installed.
  EXPECT_EQ(shell.opened, (std::vector<std::string>{disc(), project}));
  EXPECT_EQ(window.calls.front(), "hide handles");
  EXPECT_EQ(window.calls.back(), "show design");
  EXPECT_FALSE(window.panel.visible);
  EXPECT_EQ(probe.probed.front(), a);
}

TEST_F(MakeDisc, NoAdmittedTrackEndsWithTheFormatMessage) {
  add("a.wav", info("wav", "2.0", "1411", "44.1"));
  // With conversion off, a stereo wav can't be brought to the format of a DTS disc, so no track is
  // left to put on it. Unlike a stop, this ending leaves the new folder in place.
  window.opts.auto_convert = false;
  EXPECT_EQ(make(), "");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            G("音乐文件格式均不符合DTS-Audio-DVD音乐光盘要求，请添加正确的音频格式文件！"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_FALSE(window.panel.visible);
  EXPECT_TRUE(fs::is_folder(disc() + G("曲目/")));  // the folder stays, empty
  EXPECT_TRUE(files_in(disc()).empty());
  EXPECT_TRUE(shell.opened.empty());
}

TEST_F(MakeDisc, MissingApplicationsAreWarnedAboutAndTheProjectIsNotOpened) {
  struct {
    DiscKind kind;
    bool auto_convert;
    std::vector<std::string> warnings;  // UTF-8 beginnings
  } cases[] = {
      {DiscKind::DvdAudio, true, {"没安装DiscWelderCHROME", "不能转为mlp格式"}},
      {DiscKind::DvdAudio, false, {"没安装DiscWelderCHROME"}},
      {DiscKind::DtsAudioDvd, true, {"没安装DVD-lab PRO", "不能转为dts dvd格式"}},
      {DiscKind::AudioDvd, true, {"没安装DVD-lab PRO"}},
  };
  // One mlp and one dts track, so that each kind in the table can admit something and the run gets
  // as far as its completion message.
  add("a.mlp", kMlp51);
  add("b.dts", kDts51);
  for (const auto& c : cases) {
    for (auto& p : apps.paths) p.clear();
    dialogs.messages.clear();
    shell.opened.clear();
    window.opts.kind = c.kind;
    window.opts.auto_convert = c.auto_convert;
    make();
    // The extra one is the completion message, which must come last. Missing applications only
    // warn and don't end the run: DVD-Audio with conversion on gives two warnings and then the
    // completion, three messages in all.
    ASSERT_EQ(dialogs.messages.size(), c.warnings.size() + 1) << static_cast<int>(c.kind);
    for (size_t i = 0; i < c.warnings.size(); ++i)
      EXPECT_TRUE(dialogs.messages[i].text.starts_with(G(c.warnings[i]))) << c.warnings[i];
    EXPECT_TRUE(dialogs.messages.back().text.starts_with(G("恭喜你")));
    EXPECT_EQ(shell.opened.back(), disc());  // the folder, not the project
  }
}

bool is_720_by_576_jpeg(const std::string& path) {
  QImageReader reader(to_qstring(path));
  return reader.format() == "jpeg" && reader.size() == QSize(720, 576);
}


TEST_F(MakeDisc, ADvdAudioDiscWithoutBackgroundStillGetsItsPictures) {
  window.opts.kind = DiscKind::DvdAudio;
  add("one.mlp", kMlp51);
  add("two.mlp", kMlp51);
  // A caption left over from before the run. The cover capture is expected as plain "design",
  // which holds only if the track label is hidden before the cover is taken.
  window.caption = G("曲目");
  const std::string project = make("Disc.wld");
  EXPECT_EQ(project, disc() + "Disc.wld");
  const std::string pictures = disc() + G("图片/");
  // The project names the pictures relative to its own folder.
  const std::string cover = fit_to_placeholder(placeholder::wld_cover_picture(), G("图片/封面"));
  auto files = files_in(pictures);
  ASSERT_EQ(files.size(), 3u);
  for (const auto& f : files) EXPECT_TRUE(is_720_by_576_jpeg(pictures + f)) << f;
  EXPECT_TRUE(fs::exists(disc() + cover + ".jpg"));
  const std::string first = G("图片/") + "01.One";
  // In GBK "图片/" is 5 bytes and "01.One" is 6, so 90 - 11 = 79 spaces pad the name before ".jpg".
  // Track pictures have a wider placeholder than the 82 bytes of the DTS track path.
  EXPECT_TRUE(fs::exists(disc() + first + std::string(90 - first.size(), ' ') + ".jpg"));
  EXPECT_EQ(window.captures, (std::vector<std::string>{"design", "design with 01.One",
                                                        "design with 02.Two"}));
  EXPECT_TRUE(files_in(backgrounds).empty());     // DVD-lab's folder is not for DVD-Audio
  EXPECT_TRUE(files_in(out + G("背景/")).empty());  // the captures are gone

  auto file = read_project(read(project));
  ASSERT_TRUE(file.has_value());
  for (const auto& f : file->fields) {
    if (f.role == ProjectRole::CoverPicture) {
      EXPECT_EQ(f.text, cover + ".jpg");
    }
  }
}

TEST_F(MakeDisc, PicturesFollowThePictureMode) {
  struct {
    int mode;
    std::vector<std::string> captures;
  } cases[] = {
      {1, {"design", "design with 01.A", "design with 02.B", "design with 03.C"}},
      {2, {"design", "design on r1 with 01.A", "design on r2 with 02.B", "design on r2 with 03.C"}},
      {3, {"design", "design on a.png with 01.A", "design on a.png with 02.B",
           "design on c.png with 03.C"}},
      {4, {"design", "picture on a.png with 01.A", "picture on a.png with 02.B",
           "picture on c.png with 03.C"}},
  };
  const std::string a = add("a.dts", kDts51), b = add("b.dts", kDts51), c3 = add("c.dts", kDts51);
  for (const auto& c : cases) {
    window.opts.picture_mode = static_cast<PictureMode>(c.mode);
    // The window double remembers backgrounds between runs. Without this, the cover of mode 4
    // would be reported as "design on c.png", left over from mode 3.
    window.canvas_picture.clear();
    window.captures.clear();
    window.random_pictures = {"r1", "r2"};  // then the pool is empty
    window.track_pictures = {{a, "a.png"}, {c3, "c.png"}};
    make();
    EXPECT_EQ(window.captures, c.captures) << c.mode;
    const std::string pictures = disc() + G("图片/");
    EXPECT_EQ(files_in(pictures), (std::vector<std::string>{"01.A.jpg", "02.B.jpg", "03.C.jpg",
                                                             G("封面.jpg")}));
    EXPECT_EQ(files_in(backgrounds), files_in(pictures)) << c.mode;
    // The window must be released and the design canvas shown again after each run, whichever
    // canvas the mode used for its captures.
    EXPECT_FALSE(window.on_top);
    EXPECT_EQ(window.shown, CanvasKind::Design);
  }
  EXPECT_TRUE(is_720_by_576_jpeg(backgrounds + "01.A.jpg"));
  // The cover at quality 100, the track pictures at 97.
  const std::string pictures = disc() + G("图片/");
  // The JPEG quality is not stored in the file as a number, so the quantisation tables are
  // compared with those of a known quality.
  EXPECT_EQ(testing::quantisation_of(read(pictures + G("封面.jpg"))), testing::quantisation_at(100));
  EXPECT_EQ(testing::quantisation_of(read(pictures + "01.A.jpg")), testing::quantisation_at(97));
  // Shows that neighbouring qualities give different tables. If 96 and 97 shared one, the check
  // above could not tell them apart.
  EXPECT_NE(testing::quantisation_at(97), testing::quantisation_at(96));
}

TEST_F(MakeDisc, ThePicturePhaseRunsInItsOrder) {
  window.opts.picture_mode = PictureMode::TrackPicture;
  add("a.dts", kDts51);
  make();
  // The pause and staying on top come before the first capture, and the window is released only
  // after the last. The label is hidden for the cover and shown again before the track's caption
  // is set. No background call appears, because no track picture was planned.
  const std::vector<std::string> expected{
      "hide handles", "pause 500", "on top", "hide handles", "show design", "hide track label",
      "capture", "show track label", "show picture", "caption 01.A", "capture", "not on top",
      "show design", "show design"};
  EXPECT_EQ(window.calls, expected);
  const auto& texts = window.panel.texts;
  EXPECT_NE(std::find(texts.begin(), texts.end(), G("准备制作并添加音乐光盘封面和曲目背景图片……")),
            texts.end());
}

TEST_F(MakeDisc, OnlyPicturesOfEarlierDiscsLeaveTheBackgroundsFolder) {
  window.opts.picture_mode = PictureMode::SingleBackground;
  add("a.dts", kDts51);
  add("b.dts", kDts51);
  make();
  // DVD-lab made thumbnails of our pictures; its library has pictures of its own.
  for (const char* f : {"01.A.tmb", "01.A.bkg", "library.jpg", "library.tmb", "library.bkg"})
    fs::write_file(backgrounds + f, "x");
  // With one track left, the second disc writes only 01.A and the cover. Both 02.B.jpg and the
  // thumbnails made from 01.A must go, since they stem from the first disc, while the library's
  // files stay.
  tracks.pop_back();
  make("Other");
  EXPECT_EQ(files_in(backgrounds), (std::vector<std::string>{"01.A.jpg", "library.bkg",
                                                              "library.jpg", "library.tmb",
                                                              G("封面.jpg")}));
  // A picture of the library that has the name of one of ours stays theirs.
  fs::remove_file(backgrounds + G("封面.jpg"));
  fs::write_file(backgrounds + G("封面.jpg"), "their cover");
  std::string record_text = read(record);
  // The record holds one full path per line. Taking the cover's line out makes the file a stranger
  // to the next run, which must then neither delete nor overwrite it, even though it wants the
  // same name.
  record_text = text::replace_all(record_text, backgrounds + G("封面.jpg") + "\n", "");
  fs::write_file(record, record_text);
  make("Third");
  EXPECT_EQ(read(backgrounds + G("封面.jpg")), "their cover");
  EXPECT_TRUE(fs::exists(backgrounds + "library.jpg"));
}

TEST_F(MakeDisc, ASecondDiscOfTheSameNameReplacesWhatItNamesAndKeepsTheRest) {
  window.opts.picture_mode = PictureMode::SingleBackground;
  add("a.dts", kDts51, "first a");
  add("b.dts", kDts51, "first b");
  make();
  const std::string copies = disc() + G("曲目/"), pictures = disc() + G("图片/");
  fs::write_file(disc() + "notes.txt", "mine");
  // The sorted listing has 01.A, 02.B and then the track list, so index 1 is the copy of b.dts.
  // The second disc has no second track and must leave that copy alone.
  const std::string old_b = copies + files_in(copies)[1];
  tracks.pop_back();
  fs::write_file(tracks[0], "second a");
  const std::string old_cover = read(pictures + G("封面.jpg"));
  make();
  EXPECT_EQ(read(copies + files_in(copies)[0]), "second a");
  EXPECT_EQ(read(old_b), "first b");
  EXPECT_EQ(read(copies + G("曲目列表.txt")), "01.A\r\n");
  EXPECT_EQ(files_in(pictures), (std::vector<std::string>{"01.A.jpg", "02.B.jpg", G("封面.jpg")}));
  // The colour of a capture depends on how many were taken. The first run takes three (cover, a,
  // b), so its cover has hue 37 and the second run's cover, the fourth capture, has hue 148. Equal
  // bytes would mean that the old cover was kept.
  EXPECT_NE(read(pictures + G("封面.jpg")), old_cover);
  EXPECT_EQ(read(disc() + "notes.txt"), "mine");
}

TEST_F(MakeDisc, TheTemplatesLimitTheDiscAndTheHundredthTrackGetsItsNumber) {
  struct {
    DiscKind kind;
    StreamInfo stream;
    int paths, tracks;
  } cases[] = {{DiscKind::DtsAudioDvd, kDts51, 120, 99}, {DiscKind::DvdAudio, kMlp51, 100, 100}};
  // Both kinds are made into the same folder, and their order matters. The DTS disc leaves 120 -
  // 99 = 21 tracks off and writes a list of them; the DVD-Audio disc takes all 100 and must remove
  // that list.
  for (const auto& c : cases) {
    tracks.clear();
    window.opts.kind = c.kind;
    for (int i = 1; i <= c.paths; ++i) add("t" + std::to_string(i) + ".x", c.stream);
    const std::string project = make(c.kind == DiscKind::DvdAudio ? "Disc.wld" : "Disc.dal");
    const auto audio = disc_test::project_texts(read(project), ProjectRole::Audio);
    ASSERT_EQ(audio.size(), static_cast<size_t>(c.tracks));
    const std::string last = G("曲目/") + track_number_text(c.tracks) + ".T" +
                             std::to_string(c.tracks);
    // The extension comes from the kind of disc, not from the source, which is named ".x" here.
    // The placeholder is looked up for the last track, so the number 100 has to fit into it as
    // well.
    EXPECT_EQ(audio.back(), fit_to_placeholder(track_path_placeholder(c.kind, c.tracks), last) +
                                disc_kind_info(c.kind).track_extension);
    EXPECT_TRUE(fs::exists(disc() + audio.back()));
    // The tracks past the template's limit are named in the disc folder.
    const std::string list = disc() + G("未加入光盘的曲目.txt");
    if (c.paths > c.tracks) {
      EXPECT_EQ(text::split(read(list), "\r\n").size(), static_cast<size_t>(c.paths - c.tracks));
    } else {
      EXPECT_FALSE(fs::exists(list)) << "an older disc's list went";
    }
    EXPECT_EQ(text::split(read(disc() + G("曲目/曲目列表.txt")), "\r\n").size(),
              static_cast<size_t>(c.tracks));
  }
}

TEST(DiscFolder, TheChosenPlaceNamesTheDiscFolder) {
  struct {
    const char* chosen;
    const char* name;
    const char* folder;  // empty: refused
  } cases[] = {
      {"/o/光盘/Live", "Live", "/o/光盘/Live/"},
      {"/o/光盘/Live.dal", "Live", "/o/光盘/Live/"},
      // The old project, or the dialog stepped into the old disc folder.
      {"/o/光盘/Live/Live.dal", "Live", "/o/光盘/Live/"},
      {"/o/光盘/Live/Live", "Live", "/o/光盘/Live/"},
      {"/o/光盘/Live/Other", "Other", "/o/光盘/Live/Other/"},
      {"/o/光盘/AC/DC Live", "DC Live", "/o/光盘/AC/DC Live/"},
      {"/o/光盘/.", "", ""},
      {"/o/光盘/..", "", ""},
      {"/o/光盘/   ", "", ""},
      {"/o/光盘/.hidden", "", ""},
  };
  for (const auto& c : cases) {
    const DiscPlace p = disc_place_from(G(c.chosen));
    // An empty folder in the table stands for an expected refusal, so the refusal text must be
    // empty exactly when a folder is given.
    EXPECT_EQ(p.refusal.empty(), *c.folder != 0) << c.chosen;
    if (p.refusal.empty()) {
      EXPECT_EQ(p.name, G(c.name)) << c.chosen;
      EXPECT_EQ(p.folder, G(c.folder)) << c.chosen;
    }
  }
}

TEST(DiscFormat, AWarningWhenTheTracksHoldMoreThanTheDisc) {
  constexpr int64_t kGib = int64_t{1} << 30;
  // Exactly 4.38 GiB on a DVD5 gives no note, so the limit itself still counts as fitting. 5 GiB
  // is too much for a DVD5 but not for a DVD9, and 8 GiB is too much for both.
  EXPECT_EQ(over_capacity_note(DiscCapacity::Dvd5, kGib * 438 / 100), "");
  EXPECT_EQ(over_capacity_note(DiscCapacity::Dvd5, 5 * kGib),
            G("\r\n\r\n注意：曲目共 5.00G，超过DVD5光盘能容纳的 4.38G，刻录前请减少曲目！"));
  EXPECT_EQ(over_capacity_note(DiscCapacity::Dvd9, 5 * kGib), "");
  EXPECT_NE(over_capacity_note(DiscCapacity::Dvd9, 8 * kGib), "");
}

TEST_F(MakeDisc, TheSameDiscMadeAgainReplacesItselfInsteadOfNesting) {
  add("a.dts", kDts51, "a");
  // Three ways to pick the same disc: its plain name, its name typed inside its own folder, and
  // its project file. Taking the second literally would give Disc/Disc, which the check after the
  // loop rules out.
  for (const std::string& again : {std::string("Disc"), disc() + "Disc", disc() + "Disc.dal"}) {
    dialogs.save_answers.push_back(again.front() == '/' ? again : out + G("光盘/") + again);
    EXPECT_EQ(make_disc(ctx), disc() + "Disc.dal") << again;
  }
  EXPECT_FALSE(fs::exists(disc() + "Disc"));
  EXPECT_EQ(files_in(disc() + G("曲目/")).size(), 2u);  // the track and the list
}

TEST_F(MakeDisc, MissingFoldersAreMadeAndBadPlacesAreRefusedBeforeAnyWork) {
  add("a.dts", kDts51, "a");
  // A name with a slash: its first part becomes a folder too.
  EXPECT_EQ(make("AC/DC Live"), out + G("光盘/") + "AC/DC Live/DC Live.dal");
  EXPECT_EQ(probe.probed.size(), 1u);

  fs::write_file(out + "file", "not a folder");
  for (const std::string& bad :
       {out + "file/Disc", out + G("光盘/") + ".", out + G("光盘/") + "..", out + G("光盘/") + "  "}) {
    dialogs.messages.clear();
    dialogs.save_answers.push_back(bad);
    EXPECT_EQ(make_disc(ctx), "") << bad;
    ASSERT_EQ(dialogs.messages.size(), 1u) << bad;
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Exclamation);
  }
  EXPECT_EQ(probe.probed.size(), 1u) << "nothing probed for a refused place";
  EXPECT_EQ(files_in(out + G("光盘/")), std::vector<std::string>{});
  EXPECT_EQ(fs::list_folder(out + G("光盘/"), "*", fs::EntryKind::Folders),
            std::vector<std::string>{"AC"});
}

TEST_F(MakeDisc, AStopTakesAwayWhatThisRunWroteAndNothingOlder) {
  add("a.dts", kDts51, "new a");
  add("b.wav", info("wav", "5.1", "", "48"));
  // The disc folder exists before the run, so a stop may remove only what this run added to it.
  // The older track stays, while the copy of a.dts goes.
  fs::make_folder(disc());
  fs::make_folder(disc() + G("曲目/"));
  fs::write_file(disc() + G("曲目/") + "older.dts", "older");
  converter.while_converting = [&] { runner.request_stop(); };
  EXPECT_EQ(make(), "");
  EXPECT_EQ(files_in(disc() + G("曲目/")), std::vector<std::string>{"older.dts"});
  EXPECT_FALSE(fs::exists(disc() + G("图片/")));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("已停止制作音乐光盘，本次写入光盘文件夹的曲目已删除。"));
}

TEST_F(MakeDisc, ADiscMadeAgainAndStoppedLeavesTheEarlierDiscWhole) {
  add("a.dts", kDts51, "first a");
  const std::string project = make();
  ASSERT_FALSE(project.empty());
  const std::string track_folder = disc() + G("曲目/");
  const std::vector<std::string> earlier = files_in(track_folder);
  ASSERT_EQ(earlier.size(), 2u);  // the track and the track list
  std::map<std::string, std::string> earlier_bytes;
  // The bytes are kept as well as the names. The new first track gets the same file name as the
  // old one, so a comparison of names alone would not notice "second a" in place of "first a".
  for (const std::string& f : earlier) earlier_bytes[f] = read(track_folder + f);
  const std::string earlier_project = read(project);

  // The same disc again from three tracks, stopped while the second converts.
  fs::write_file(tracks[0], "second a");
  add("b.wav", info("wav", "5.1", "", "48"));
  add("c.dts", kDts51);
  // By the time b.wav is converted, the new copy of a.dts is already made under the earlier
  // track's name. The stop therefore has to bring the earlier file back, not just delete the new
  // one.
  converter.while_converting = [&] { runner.request_stop(); };
  dialogs.messages.clear();
  EXPECT_EQ(make(), "");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("已停止制作音乐光盘，本次写入光盘文件夹的曲目已删除。"));
  EXPECT_EQ(files_in(track_folder), earlier);
  for (const auto& [f, bytes] : earlier_bytes) EXPECT_EQ(read(track_folder + f), bytes) << f;
  EXPECT_EQ(read(project), earlier_project);
  // The pattern matches folders whose names start with a dot. The earlier disc's files may be set
  // aside in such a folder during a run, and none may remain after a stop or a finished disc.
  EXPECT_EQ(fs::list_folder(disc(), ".*", fs::EntryKind::Folders), std::vector<std::string>{})
      << "nothing set aside is left behind";

  // Made again to the end, the new disc replaces the earlier one's tracks,
  // also from a source that is the earlier disc's own track.
  converter.while_converting = {};
  tracks = {track_folder + earlier.front()};  // "01 ..." sorts before the list's GBK name
  probe.infos[tracks[0]] = kDts51;
  // Read before the run, because source and destination are the same file. Clearing the old tracks
  // before copying would destroy the source.
  const std::string own = read(tracks[0]);
  EXPECT_EQ(make(), project);
  EXPECT_EQ(read(tracks[0]), own);
  EXPECT_EQ(fs::list_folder(disc(), ".*", fs::EntryKind::Folders), std::vector<std::string>{});
}

TEST_F(MakeDisc, TracksLeftOffAreNamedAndAVanishedSourceIsNotAFullDisk) {
  add("a.dts", kDts51, "a");
  add("stereo.dts", info("dts", "2.0", "1510", "48"));
  const std::string gone = add("gone.dts", kDts51, "gone");
  add("d.dts", kDts51, "d");
  // Lets the track pass admission and then vanish, so the failure shows up only when it is copied.
  // It must be listed as missing, and the run must go on to the next track.
  probe.on_probe = [&](const std::string& p) {
    if (p == gone) fs::remove_file(gone);  // deleted after it was probed
  };
  const std::string project = make();
  ASSERT_FALSE(project.empty());
  // Numbers go only to tracks that reach the disc: d.dts is fourth in the list but becomes 02,
  // with no gaps for the two left off.
  EXPECT_EQ(read(disc() + G("曲目/曲目列表.txt")), "01.A\r\n02.D\r\n");
  const std::string list = disc() + G("未加入光盘的曲目.txt");
  EXPECT_EQ(read(list), tracks[1] + G("：立体声不能转为环绕声\r\n") + gone +
                            G("：文件已不存在或无法读取\r\n"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("恭喜你，音乐光盘制作完成，请打开 ") + project +
                                          G(" 进行刻录或制作光盘镜像！") +
                                          G("\r\n\r\n有 2 首曲目未加入光盘，原因见 ") + list);
}

TEST_F(MakeDisc, ADeepDiscFolderKeepsEveryTrackApartInsideIt) {
  // About 200 bytes of folders with a Chinese album name.
  std::string deep = out + G("光盘/");
  while (deep.size() < 160) deep += G("很长的文件夹名称") + "/";
  const std::string album = G("一张非常非常长的现场音乐会专辑名称 Live 2026");
  for (int i = 1; i <= 3; ++i) add(std::to_string(i) + ".dts", kDts51, "track " + std::to_string(i));
  dialogs.save_answers.push_back(deep + album);
  // The long path leaves little room for file names, and the 44-byte album name counts twice, as
  // folder and as project. Different bytes per track reveal it if two shortened names fall
  // together and one copy overwrites another.
  const std::string project = make_disc(ctx);
  ASSERT_EQ(project, deep + album + "/" + album + ".dal");
  const std::string folder = deep + album + "/";
  const auto audio = disc_test::project_texts(read(project), ProjectRole::Audio);
  ASSERT_EQ(audio.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(read(folder + audio[i]), "track " + std::to_string(i + 1)) << audio[i];
}

}  // namespace
}  // namespace lum
