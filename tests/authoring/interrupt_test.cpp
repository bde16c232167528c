// SIGINT or SIGTERM at any phase of an image: the stand-in ends the programs
// it started, removes its work folder and dies of the signal; nothing of the
// run is left on disk or running.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>
#include <cstdlib>
#include <fstream>
#include <tuple>

#include "core/paths.h"
#include "disc_fixture.h"
#include "image_readers.h"
#include "model/disc_image.h"
#include "support/build_tree.h"
#include "support/temp_folder.h"
#include "window/command_line.h"

namespace lumauth {
namespace {

using lum::DiscKind;
using lum::G;
namespace fs = lum::fs;
using test::FixtureDisc;
using test::q;
using test::work_left;

// The outside programs, each made to wait a second before it starts, so
// that a signal can be sent while it runs.
std::string slow_programs(const std::string& folder) {
  for (const char* name : {"spumux", "dvdauthor"}) {
    const QString real = QStandardPaths::findExecutable(name);
    if (real.isEmpty()) return {};
    const std::string path = folder + name;
    std::ofstream(path) << "#!/bin/sh\nsleep 1\nexec '" << real.toStdString() << "' \"$@\"\n";
    ::chmod(path.c_str(), 0755);
  }
  return folder;
}

// What a /proc file holds, or less: a process may end while it is read
// (the read then fails with ESRCH, which a stream buffer would throw on).
std::string read_text(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// Whether a child of `parent` is running under the name `name`.
bool has_child(qint64 parent, const std::string& name) {
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool number = false;
    entry.toInt(&number);
    if (!number) continue;
    const std::string stat = read_text("/proc/" + entry.toStdString() + "/stat");
    const size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 > stat.size()) continue;
    const qint64 ppid = std::atoll(stat.c_str() + stat.find(' ', close + 3) + 1);
    if (ppid == parent && stat.substr(open + 1, close - open - 1) == name) return true;
  }
  return false;
}

// Processes whose environment carries `marker`.
int processes_marked(const std::string& marker) {
  int n = 0;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool number = false;
    entry.toInt(&number);
    if (number && read_text("/proc/" + entry.toStdString() + "/environ").find(marker) != std::string::npos) ++n;
  }
  return n;
}

struct Phase {
  const char* name;
  const char* child;  // the program running then; null: the stand-in's own work
  int from_percent;   // for its own work: the progress reached first
  int signal;
};

void interrupt_at(const char* exe, const std::string& project, const std::string& image,
                  const std::string& programs, const Phase& phase) {
  SCOPED_TRACE(std::string(exe) + " " + phase.name + (phase.signal == SIGINT ? " SIGINT" : " SIGTERM"));
  const std::string marker = "LUMAREST_INTERRUPT_TEST=" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", QString::fromStdString(programs) + ":" + env.value("PATH"));
  env.insert("LUMAREST_INTERRUPT_TEST", QString::fromStdString(marker.substr(marker.find('=') + 1)));
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QString::fromStdString(lum::testing::authoring_dir()) + "/" + exe, {q(project), "--image", q(image)});
  ASSERT_TRUE(p.waitForStarted());
  std::string err;
  int percent = -1;
  bool sent = false;
  QElapsedTimer clock;
  clock.start();
  while (!sent && p.state() == QProcess::Running && clock.elapsed() < 120000) {
    p.waitForReadyRead(5);
    err += p.readAllStandardError().toStdString();
    for (size_t at = err.rfind("progress "); at != std::string::npos; at = std::string::npos)
      percent = std::atoi(err.c_str() + at + 9);
    const bool ready = phase.child ? has_child(p.processId(), phase.child)
                                   : percent >= phase.from_percent;
    if (ready) {
      ::kill(static_cast<pid_t>(p.processId()), phase.signal);
      sent = true;
    }
  }
  ASSERT_TRUE(sent) << "the run ended before the phase: " << err;
  ASSERT_TRUE(p.waitForFinished(30000));
  err += p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << err;
  EXPECT_FALSE(fs::exists(image));
  EXPECT_TRUE(work_left(lum::folder_of(image)).empty());
  // Killed processes take a moment to go; one that lives on would soon die
  // of writing to the gone stand-in's pipe, so the look is short.
  int left = processes_marked(marker);
  for (int waited = 0; left > 0 && waited < 300; waited += 20) {
    QThread::msleep(20);
    left = processes_marked(marker);
  }
  EXPECT_EQ(left, 0) << "processes of the run outlived it";
}

TEST(Interrupts, EachPhaseOfEitherStandInLeavesNothing) {
  lum::testing::TempFolder tmp;
  const std::string programs = slow_programs(tmp.make_folder("slow") + "/");
  ASSERT_FALSE(programs.empty()) << "spumux and dvdauthor are needed";
  const FixtureDisc dal = test::make_dal_disc(tmp.path(), "Dal", DiscKind::DtsAudioDvd, 3, 4.0, false);
  const FixtureDisc wld = test::make_wld_disc(tmp.path(), "Wld", 2);
  ASSERT_FALSE(dal.project.empty());
  ASSERT_FALSE(wld.project.empty());
  // The image itself is written in the stand-in's own process, in the work
  // folder, as the titles are: the titles' phase stands for both.
  for (const Phase& phase : {Phase{"start", nullptr, 0, SIGTERM}, Phase{"titles", nullptr, 3, SIGINT},
                             Phase{"menus", "spumux", 0, SIGTERM}, Phase{"authoring", "dvdauthor", 0, SIGINT}})
    interrupt_at("dvdlabpro.exe", dal.project, dal.folder + "dal.iso", programs, phase);
  for (const Phase& phase : {Phase{"start", nullptr, 0, SIGINT}, Phase{"authoring", "dvdauthor", 0, SIGINT},
                             Phase{"authoring", "dvdauthor", 0, SIGTERM}})
    interrupt_at("discWelderCHROMEII.exe", wld.project, tmp.path() + "wld.iso", programs, phase);
}

// A stop is a stop until the image takes its name, and after it the run
// has succeeded: the command line says which, and its end agrees. The
// signal is raised as the run says where it is, so the moment is exact.
TEST(InterruptsDeathTest, TheImageTakingItsNameDividesAStopFromASuccess) {
  lum::testing::TempFolder tmp;
  const FixtureDisc disc = test::make_dal_disc(tmp.path(), "Late", DiscKind::Ac3AudioDvd, 1, 0.5, false);
  ASSERT_FALSE(disc.project.empty());
  // The progress text that raises the signal at the end of its stage (the
  // player's check is the last before the image takes its name);
  // whether the image is made; what the run says.
  for (const auto& [signal_at, made, says] :
       {std::tuple{"正在像播放机一样检查光盘镜像", false, "被中断，没有生成镜像"},
        std::tuple{"光盘镜像已完成", true, "中断到达时镜像已经完成"}}) {
    SCOPED_TRACE(signal_at);
    CommandLine line;
    line.project = disc.project;
    line.image = tmp.path() + (made ? "late.iso" : "stopped.iso");
    const std::string at = signal_at;
    const auto job = [&at](const AuthoringDisc& d, const ImageRun& run) {
      ImageRun signalled = run;
      signalled.progress = [&run, &at](double f, const std::string& what) {
        run.progress(f, what);
        if (what.rfind(at, 0) == 0 && f >= 1) ::raise(SIGTERM);
      };
      return make_dvd_video_image(d, signalled);
    };
    const auto command = [&] { std::exit(run_image_command(line, lum::ProjectFamily::DvdLab, "dvdlabpro.exe", job)); };
    if (made) {
      EXPECT_EXIT(command(), ::testing::ExitedWithCode(0), says);
    } else {
      EXPECT_EXIT(command(), ::testing::KilledBySignal(SIGTERM), says);
    }
    EXPECT_EQ(fs::is_file(line.image), made);
    EXPECT_TRUE(work_left(tmp.path()).empty());
  }
}

}  // namespace
}  // namespace lumauth
