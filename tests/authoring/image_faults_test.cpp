// The stand-ins' images under faults: hostile disc folders and paths, title
// sets of mixed audio, limits of the format. An image is complete or absent,
// and a failure names what failed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include "core/paths.h"
#include "disc_fixture.h"
#include "image_readers.h"
#include "model/authoring_disc.h"
#include "model/disc_image.h"
#include "model/work_folder.h"
#include "support/build_tree.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

using lum::DiscKind;
using lum::G;
namespace fs = lum::fs;
using test::FixtureDisc;
using test::lsdvd_titles;
using test::output_of;
using test::q;
using test::run_stand_in;
using test::work_left;

std::string native(const std::string& gbk) { return lum::gbk_to_utf8(gbk); }

// An image holds the disc folder, so every file the project names must be
// in it, whole: anything else is refused with the file named, by both
// stand-ins alike.
TEST(FolderImageFaults, NamedFilesThatWouldNotBeInTheImageWholeAreRefusedByName) {
  lum::testing::TempFolder tmp;
  struct Case {
    const char* what;
    std::function<std::string(const FixtureDisc&)> spoil;  // returns the file to be named
    const char* says;
    bool discwelder_only;  // DVD-lab finds its pictures by name, and a track without one has none
  };
  const std::vector<Case> cases = {
      {"emptied track",
       [](const FixtureDisc& d) {
         fs::write_file(d.tracks[0].audio, "");
         return d.tracks[0].audio;
       },
       "是空文件", false},
      {"track as a link to a file inside",
       [](const FixtureDisc& d) {
         fs::remove_file(d.tracks[1].audio);
         ::symlink(native(d.tracks[0].audio).c_str(), native(d.tracks[1].audio).c_str());
         return d.tracks[1].audio;
       },
       "符号链接", false},
      {"track as a link to a file outside",
       [](const FixtureDisc& d) {
         const std::string outside = d.folder + "../outside.track";
         ::rename(native(d.tracks[1].audio).c_str(), native(outside).c_str());
         ::symlink(native(outside).c_str(), native(d.tracks[1].audio).c_str());
         return d.tracks[1].audio;
       },
       "符号链接", false},
      {"picture as a FIFO",  // never opened: it would hold the run up
       [](const FixtureDisc& d) {
         fs::remove_file(d.tracks[0].picture);
         ::mkfifo(native(d.tracks[0].picture).c_str(), 0644);
         return d.tracks[0].picture;
       },
       "找不到图片文件", true},
      {"pictures folder a link to elsewhere",
       [](const FixtureDisc& d) {
         const std::string pictures = d.folder + G("图片");
         const std::string moved = d.folder + "../moved-pictures";
         ::rename(native(pictures).c_str(), native(moved).c_str());
         ::symlink(native(moved).c_str(), native(pictures).c_str());
         return d.tracks[0].picture;
       },
       "指向光盘文件夹以外", false},
      {"track only at a path outside the folder",
       [&](const FixtureDisc& d) {
         // The project names the file by its full path; the folder lost its copy.
         std::string project = fs::read_file(d.project, 1 << 24).value_or("");
         const std::string stored = d.tracks[1].audio;
         if (project.find(stored) == std::string::npos) return std::string("project holds no path");
         std::string other = tmp.path() + "elsewhere/" + lum::file_name_of(stored);
         if (other.size() > stored.size()) return std::string("path too long for the test");
         other.insert(tmp.path().size(), stored.size() - other.size(), 'x');
         fs::make_folder(lum::folder_of(other));
         fs::copy_file(stored, other);
         fs::remove_file(stored);
         for (size_t at = project.find(stored); at != std::string::npos; at = project.find(stored, at))
           project.replace(at, stored.size(), other);
         fs::write_file(d.project, project);
         return other;
       },
       "不在光盘文件夹里", false},
  };
  for (const char* exe : {"discWelderCHROMEII.exe", "dvdlabpro.exe"}) {
    const bool dvdlab = std::string(exe) == "dvdlabpro.exe";
    for (const Case& c : cases) {
      if (dvdlab && c.discwelder_only) continue;
      SCOPED_TRACE(std::string(exe) + ": " + c.what);
      const std::string parent = tmp.path() + exe + " " + c.what + "/";
      // Names of one length, so that a stored path can be swapped in place.
      const FixtureDisc disc = dvdlab ? test::make_dal_disc(parent, G("碟"), DiscKind::Ac3AudioDvd, 2, 0.5)
                                      : test::make_wld_disc(parent, G("碟"), 2);
      ASSERT_FALSE(disc.project.empty());
      const std::string named = c.spoil(disc);
      const std::string image = parent + "w.iso";
      const auto run = run_stand_in(exe, {q(disc.project), "--image", q(image)}, 60000);
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(lum::gbk_to_utf8(named)), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(image));
      EXPECT_TRUE(work_left(parent).empty());
    }
  }
}

// A track picture or cover that does not read whole is refused by both
// stand-ins, named with the reason, never shown half or left out unsaid.
TEST(FolderImageFaults, PicturesThatDoNotReadWholeAreRefusedByName) {
  lum::testing::TempFolder tmp;
  for (const char* exe : {"discWelderCHROMEII.exe", "dvdlabpro.exe"}) {
    const bool dvdlab = std::string(exe) == "dvdlabpro.exe";
    struct Case {
      const char* what;
      std::function<std::string(const FixtureDisc&)> spoil;
      const char* says;
    };
    const std::vector<Case> cases = {
        {"cut track picture",
         [](const FixtureDisc& d) {
           const std::string bytes = fs::read_file(d.tracks[1].picture, 1 << 24).value_or("");
           fs::write_file(d.tracks[1].picture, bytes.substr(0, bytes.size() / 2));
           return d.tracks[1].picture;
         },
         "截断"},
        {"text as the cover",
         [&](const FixtureDisc& d) {
           const std::string cover = open_authoring_disc(d.project, dvdlab ? lum::ProjectFamily::DvdLab
                                                                           : lum::ProjectFamily::DiscWelder)
                                         .disc->cover;
           fs::write_file(cover, "no picture here\n");
           return cover;
         },
         "不是图片"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(exe) + ": " + c.what);
      const std::string parent = tmp.path() + exe + " " + c.what + "/";
      const FixtureDisc disc = dvdlab ? test::make_dal_disc(parent, "Pic", DiscKind::Ac3AudioDvd, 2, 0.5)
                                      : test::make_wld_disc(parent, "Pic", 2);
      ASSERT_FALSE(disc.project.empty());
      const std::string named = c.spoil(disc);
      const std::string image = parent + "p.iso";
      const auto run = run_stand_in(exe, {q(disc.project), "--image", q(image)}, 60000);
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(native(named)), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(image));
    }
  }
}

// dvdauthor stopped by the file-size limit or a full disk (it says only
// "Error 0 -- Success -- writing data"): the message names the cause.
TEST(ProgramFailures, AFileSizeLimitOrAFullDiskIsNamed) {
  lum::testing::TempFolder tmp;
  const FixtureDisc disc = test::make_dal_disc(tmp.path(), "Limits", DiscKind::DtsAudioDvd, 3, 4.0, false);
  ASSERT_FALSE(disc.project.empty());
  const QString exe = QString::fromStdString(lum::testing::authoring_dir()) + "/dvdlabpro.exe";
  const auto finish = [](QProcess& p) {
    EXPECT_TRUE(p.waitForFinished(300000));
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(p.exitCode(), 1) << err;
    EXPECT_NE(err.find("dvdauthor出错"), std::string::npos) << err;
    return err;
  };
  {
    SCOPED_TRACE("file-size limit");
    // Each title fits under it; the title set dvdauthor makes of all three does not.
    QProcess p;
    p.setChildProcessModifier([] {
      const rlimit limit{1536 * 1024, 1536 * 1024};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(exe, {q(disc.project), "--image", q(tmp.path() + "limit.iso")});
    EXPECT_NE(finish(p).find("ulimit -f"), std::string::npos);
    EXPECT_FALSE(fs::exists(tmp.path() + "limit.iso"));
    EXPECT_TRUE(work_left(tmp.path()).empty());
  }
  if (::geteuid() != 0) GTEST_SKIP() << "a full disk needs a small file system of its own: root, for unshare and mount";
  SCOPED_TRACE("full disk");
  // A disk of its own, seen only in the stand-in's mount namespace: the
  // titles fit on it, their title set does not.
  const std::string small = tmp.make_folder("small");
  QProcess p;
  p.start("unshare", {"--mount", "--propagation", "private", "sh", "-c",
                      "mount -t tmpfs -o size=3m tmpfs \"$1\" && exec \"$2\" \"$3\" --image \"$1/full.iso\"", "sh",
                      q(small), exe, q(disc.project)});
  EXPECT_NE(finish(p).find("磁盘已满"), std::string::npos);
}

// A copied disc folder is imaged from its own files, and says so.
TEST(ProjectFolder, ACopiedDiscFolderUsesItsOwnFiles) {
  lum::testing::TempFolder tmp;
  const FixtureDisc disc = test::make_dal_disc(tmp.path(), "Orig", DiscKind::Ac3AudioDvd, 2, 1.0, false);
  ASSERT_FALSE(disc.project.empty());
  const std::string copy = tmp.path() + G("副本/");
  ASSERT_TRUE(QProcess::execute("cp", {"-r", q(disc.folder), q(copy)}) == 0);
  // The copy's first track is longer than the original's.
  const std::string copied_track = copy + G("曲目/") + lum::file_name_of(disc.tracks[0].audio);
  ASSERT_TRUE(lum::media::make_tone(copied_track, "5.1(side)", 48000, test::codec_args(DiscKind::Ac3AudioDvd), 4.0));
  const std::string image = tmp.path() + "copy.iso";
  const auto run = run_stand_in("dvdlabpro.exe", {q(copy + "Orig.dal"), "--image", q(image)});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto titles = lsdvd_titles(image);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_NEAR(titles[0].seconds, 4.0, 0.6);
  EXPECT_NE(run.err.find(lum::gbk_to_utf8(copy)), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(lum::gbk_to_utf8(disc.folder)), std::string::npos) << run.err;
}

// Paths that look like options reach no program as options.
TEST(ProjectFolder, ARelativePathStartingWithADashImages) {
  lum::testing::TempFolder tmp;
  const FixtureDisc disc = test::make_wld_disc(tmp.path(), "-disc", 1);
  ASSERT_FALSE(disc.project.empty());
  QProcess p;
  p.setWorkingDirectory(q(tmp.path()));
  p.start(QString::fromStdString(lum::testing::authoring_dir()) + "/discWelderCHROMEII.exe", {"-disc/-disc.wld", "--image", "-w.iso"});
  ASSERT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_TRUE(fs::is_file(tmp.path() + "-w.iso"));
}

// Each title shows its own audio's description, whatever the others carry.
TEST(DvdTitleSets, TitlesOfDifferentAudioShowTheirOwnAttributes) {
  lum::testing::TempFolder tmp;
  struct Track {
    const char* layout;
    QStringList codec;
    int channels;
    const char* quantization;  // checked for LPCM only
  };
  struct Case {
    DiscKind kind;
    std::vector<Track> tracks;
  };
  const QStringList dts = test::codec_args(DiscKind::DtsAudioDvd);
  const QStringList s16 = {"-c:a", "pcm_s16le", "-f", "wav"};
  const QStringList s24 = {"-c:a", "pcm_s24le", "-f", "wav"};
  const std::vector<Case> cases = {
      {DiscKind::DtsAudioDvd,
       {{"5.1(side)", dts, 6, "drc"}, {"stereo", dts, 2, "drc"}, {"stereo", dts, 2, "drc"}, {"5.1(side)", dts, 6, "drc"}}},
      {DiscKind::AudioDvd, {{"stereo", s24, 2, "24bit"}, {"stereo", s16, 2, "16bit"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lum::disc_kind_info(c.kind).item);
    const FixtureDisc disc =
        test::make_dal_disc(tmp.path(), lum::disc_kind_info(c.kind).item, c.kind, static_cast<int>(c.tracks.size()), 1.0, false);
    ASSERT_FALSE(disc.project.empty());
    for (size_t i = 0; i < c.tracks.size(); ++i)
      ASSERT_TRUE(lum::media::make_tone(disc.tracks[i].audio, c.tracks[i].layout, 48000, c.tracks[i].codec, 1.0));
    const std::string image = disc.folder + "mixed.iso";
    const auto run = run_stand_in("dvdlabpro.exe", {q(disc.project), "--image", q(image)});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto titles = lsdvd_titles(image);
    ASSERT_EQ(titles.size(), c.tracks.size()) << output_of("lsdvd", {"-a", q(image)});
    for (size_t i = 0; i < titles.size(); ++i) {
      EXPECT_EQ(titles[i].channels, c.tracks[i].channels) << "title " << i + 1;
      if (c.kind == DiscKind::AudioDvd) {
        EXPECT_EQ(titles[i].quantization, c.tracks[i].quantization) << "title " << i + 1;
      }
    }
  }
}

// More tracks than a DVD-Video has titles: refused before any work.
TEST(DvdTitleSets, MoreTracksThanTitlesAreRefusedBeforeAnyWork) {
  lum::testing::TempFolder tmp;
  const FixtureDisc disc = test::make_dal_disc(tmp.path(), "Many", DiscKind::Ac3AudioDvd, 1, 0.5, false);
  OpenResult opened = open_authoring_disc(disc.project, lum::ProjectFamily::DvdLab);
  ASSERT_TRUE(opened.disc) << opened.error;
  AuthoringDisc many = *opened.disc;
  while (many.tracks.size() < 100) {
    many.tracks.push_back(many.tracks.front());
    many.tracks.back().number = static_cast<int>(many.tracks.size());
  }
  ImageRun run;
  run.image = tmp.path() + "many.iso";
  double furthest = 0;
  run.progress = [&](double f, const std::string&) { furthest = std::max(furthest, f); };
  const ImageResult r = make_dvd_video_image(many, run);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("99"), std::string::npos) << r.error;
  EXPECT_EQ(furthest, 0.0);
  EXPECT_TRUE(work_left(tmp.path()).empty());
}

// A run killed outright (SIGKILL) cannot clean up: the next run beside it
// removes its work folder, and only folders whose owner is gone.
TEST(WorkFolders, AbandonedOnesAreRemovedAndLiveOnesKept) {
  lum::testing::TempFolder tmp;
  pid_t gone = 0;
  for (pid_t pid = 4000000; pid > 300000 && gone == 0; pid -= 7919)
    if (::kill(pid, 0) != 0 && errno == ESRCH) gone = pid;
  ASSERT_GT(gone, 0);
  const std::string dead = tmp.make_folder(std::string(kWorkFolderPrefix) + std::to_string(gone) + "-abc123");
  tmp.write(std::string(kWorkFolderPrefix) + std::to_string(gone) + "-abc123/title01.mpg", "half");
  const std::string live = tmp.make_folder(std::string(kWorkFolderPrefix) + std::to_string(::getppid()) + "-def456");
  const std::string foreign = tmp.make_folder(std::string(kWorkFolderPrefix) + "XYZ123");
  EXPECT_EQ(remove_abandoned_work_folders(tmp.path()), 1);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::is_folder(live));
  EXPECT_TRUE(fs::is_folder(foreign));
}

}  // namespace
}  // namespace lumauth
