/*
 * Starts a child process, polls it until it ends or is cancelled, and reports how it ended. Its
 * output goes through a LineSplitter, which cuts it into lines for the callback and keeps the last
 * of it as the tail. The callback runs inside the polling loop, so a slow one delays both the
 * reading and the response to a cancel.
 */
#include "program_run.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace lumauth {

namespace {

constexpr size_t kTailBytes = 2000;

// Output comes in chunks that may stop anywhere, so an unfinished line waits in line_ for a later
// feed() or the final flush(). The callback is held by reference and must outlive the splitter.
class LineSplitter {
 public:
  explicit LineSplitter(const std::function<void(const std::string&)>& on_line) : on_line_(on_line) {}
  void feed(const QByteArray& bytes) {
    for (char c : bytes) {
      // Progress lines may end with CR alone; both end a line.
      if (c == '\n' || c == '\r') {
        flush();
      } else {
        line_ += c;
      }
    }
  }
  void flush() {
    // CR LF ends a line at the CR, and the LF then finds nothing here; blank lines are dropped the
    // same way.
    if (line_.empty()) return;
    tail_ += line_ + "\n";
    if (tail_.size() > kTailBytes) tail_.erase(0, tail_.size() - kTailBytes);
    if (on_line_) on_line_(line_);
    line_.clear();
  }
  const std::string& tail() const { return tail_; }

 private:
  const std::function<void(const std::string&)>& on_line_;
  std::string line_, tail_;
};

}  // namespace

ProgramEnd run_program(const ProgramRun& run, const std::atomic<bool>& cancel,
                       const std::function<void(const std::string& line)>& on_line) {
  ProgramEnd end;
  if (run.args.empty()) return end;
  QProcess process;
  QStringList arguments;
  for (size_t i = 1; i < run.args.size(); ++i) arguments << QString::fromStdString(run.args[i]);
  process.setProgram(QString::fromStdString(run.args[0]));
  process.setArguments(arguments);
  if (!run.stdin_file.empty()) process.setStandardInputFile(QString::fromStdString(run.stdin_file));
  else process.setStandardInputFile(QProcess::nullDevice());
  if (!run.stdout_file.empty()) {
    process.setStandardOutputFile(QString::fromStdString(run.stdout_file));
  } else {
    process.setProcessChannelMode(QProcess::MergedChannels);
  }
  if (!run.working_folder.empty())
    process.setWorkingDirectory(QString::fromStdString(run.working_folder));
  if (!run.environment.empty()) {
    // A set environment replaces the inherited one, so the additions start from a copy of it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : run.environment)
      env.insert(QString::fromStdString(name), QString::fromStdString(value));
    process.setProcessEnvironment(env);
  }
  // A group of its own, so that a cancel ends whatever the program started
  // too; and killed with us should we be killed (SIGKILL cannot be caught).
  const pid_t parent = ::getpid();
  process.setChildProcessModifier([parent] {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Had the parent died before prctl() took effect, no signal would ever come; a changed parent
    // id shows that.
    if (::getppid() != parent) ::_exit(127);
  });
  process.start();
  if (!process.waitForStarted(10000)) {
    end.tail = process.errorString().toStdString();
    return end;
  }
  end.started = true;
  LineSplitter lines(on_line);
  const auto read = [&] {
    lines.feed(run.stdout_file.empty() ? process.readAllStandardOutput()
                                       : process.readAllStandardError());
  };
  while (process.state() != QProcess::NotRunning) {
    if (cancel.load()) {
      const pid_t group = static_cast<pid_t>(process.processId());
      // A negative id signals a whole group. An id of 0, which Qt gives when nothing runs, would
      // hit our own group, and 1 would become -1, every process we may signal.
      if (group > 1) ::kill(-group, SIGKILL);
      process.kill();
      process.waitForFinished(5000);
      end.cancelled = true;
      break;
    }
    process.waitForFinished(100);
    read();
  }
  // A cancel leaves the loop without reading, so the remaining output is taken here. flush() then
  // passes on a last line without a line end, and must come before tail() is copied.
  read();
  lines.flush();
  end.tail = lines.tail();
  // On a crash Qt gives the signal that ended the program as its code.
  if (!end.cancelled && process.exitStatus() == QProcess::NormalExit)
    end.exit_code = process.exitCode();
  else if (!end.cancelled)
    end.signal = process.exitCode();
  return end;
}

}  // namespace lumauth
