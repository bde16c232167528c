#include "core/tool_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/progress_lines.h"
#include "core/unfinished_outputs.h"

extern char** environ;

namespace lum {

namespace {

// The tools' output is taken in chunks of at most this many bytes, and a zero
// byte ends the text of the chunk it arrives in.
constexpr size_t kChunk = 1023;

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

struct BusyGuard {
  explicit BusyGuard(bool& b) : busy(b) { busy = true; }
  ~BusyGuard() { busy = false; }
  bool& busy;
};

// Cuts the bytes appended at `from` into chunks and drops, in each chunk,
// everything from its first zero byte on.
void apply_zero_rule(std::string& out, size_t from) {
  size_t write = from;
  for (size_t at = from; at < out.size(); at += kChunk) {
    size_t len = std::min(kChunk, out.size() - at);
    const void* zero = std::memchr(out.data() + at, 0, len);
    if (zero) len = static_cast<size_t>(static_cast<const char*>(zero) - (out.data() + at));
    if (write != at) std::memmove(out.data() + write, out.data() + at, len);
    write += len;
  }
  out.resize(write);
}

}  // namespace

// What becomes of the tool's output: progress lines go to the listener, the
// rest to the captured text (when captured).
struct ToolRunner::Intake {
  bool capture;
  std::string& out;
  ProgressLineFilter filter;
  const ProgressLineFilter::Listener& listener;

  void take(const char* data, size_t n) {
    size_t from = out.size();
    // Grow in large steps: a chatty tool's output is then copied to a
    // new place only a few times. Pages never written cost nothing.
    if (capture && out.capacity() - from < n) out.reserve(std::max(out.capacity() * 4, from + n));
    filter.feed(data, n, capture ? &out : nullptr, listener);
    if (capture) apply_zero_rule(out, from);
  }
  void end() {
    size_t from = out.size();
    filter.finish(capture ? &out : nullptr);
    if (capture) apply_zero_rule(out, from);
  }
};

namespace {

// Reads what the pipe holds now. Returns false at end of file.
bool drain(int fd, ToolRunner::Intake& intake) {
  static thread_local std::vector<char> buf(1 << 20);
  for (;;) {
    ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n > 0) {
      intake.take(buf.data(), static_cast<size_t>(n));
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return true;  // EAGAIN: nothing more for now
  }
}

pid_t spawn(const std::vector<std::string>& args, int write_end) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A group of its own: stopping the tool ends what it started too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, write_end, 1);
  posix_spawn_file_actions_adddup2(&actions, write_end, 2);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  return -1;
#endif
}

// Waits, without reaping it, until the child has ended.
void wait_for_end(pid_t pid) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
}

}  // namespace

ToolResult ToolRunner::execute(const ToolCommand& command, bool capture) {
  if (busy_) return {};
  BusyGuard guard(busy_);

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  // A larger pipe means fewer wake-ups for chatty tools; failure is harmless.
  ::fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
  Fd read_end(fds[0]);
  Fd write_end(fds[1]);

  pid_t pid = spawn(command.argv(), write_end.get());
  write_end.reset();  // the pipe ends when the child and its children are gone
  if (pid < 0) return {};
  ::fcntl(read_end.get(), F_SETFL, ::fcntl(read_end.get(), F_GETFL) | O_NONBLOCK);
  {
    std::lock_guard lock(child_mutex_);
    child_ = pid;
  }
  // A worker's stop may have come between the job's start and the spawn.
  if (waiting_ == Waiting::Blocking && stop_requested()) stop_running_tool();

  ToolResult result;
  Intake intake{capture, result.output, {}, listener_};
  const bool with_events = waiting_ == Waiting::WithEvents && QCoreApplication::instance();
  result.end = with_events ? wait_with_events(read_end.get(), pid, intake)
                           : wait_blocking(read_end.get(), pid, intake);
  intake.end();
  {
    // The stop is told here, where the tool was ended, whatever signal it took.
    std::lock_guard lock(child_mutex_);
    if (stopping_ && result.end.kind == ToolEnd::Kind::Signalled)
      result.end = ToolEnd::stopped(result.end.code);
    stopping_ = false;
  }
  if (result.end.killed()) remove_unfinished_outputs(command, pid);
  return result;
}

ToolEnd ToolRunner::reap(pid_t pid) {
  std::lock_guard lock(child_mutex_);
  int status = 0;
  pid_t r;
  while ((r = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (r == 0) return {};  // still running: only when asked too early
  child_ = -1;
  return r == pid ? ToolEnd::from_wait_status(status) : ToolEnd{};
}

ToolEnd ToolRunner::wait_blocking(int read_fd, pid_t pid, Intake& intake) {
  Fd pidfd(open_pidfd(pid));
  bool pipe_open = true;
  for (;;) {
    // A negative descriptor is passed over by poll.
    pollfd p[2] = {{pipe_open ? read_fd : -1, POLLIN, 0}, {pidfd.get(), POLLIN, 0}};
    if (::poll(p, 2, -1) < 0 && errno != EINTR) break;
    if (pipe_open && p[0].revents) pipe_open = drain(read_fd, intake);
    // The child is gone; a grandchild may still hold the pipe open.
    if (p[1].revents) break;
    // No process descriptor: the pipe's end is the best sign we have.
    if (pidfd.get() < 0 && !pipe_open) break;
  }
  if (pipe_open) drain(read_fd, intake);
  wait_for_end(pid);
  return reap(pid);
}

ToolEnd ToolRunner::wait_with_events(int read_fd, pid_t pid, Intake& intake) {
  Fd pidfd(open_pidfd(pid));
  QEventLoop loop;
  bool pipe_open = true;
  bool exited = false;
  ToolEnd end;
  auto finish_if_done = [&] {
    if (!exited && pidfd.get() < 0 && !pipe_open) {
      // No process descriptor: the pipe's end is the best sign we have.
      wait_for_end(pid);
      end = reap(pid);
      exited = true;
    }
    if (exited) {
      // The child is gone: take what the pipe still holds and stop, even if
      // a grandchild keeps its copy of the pipe open.
      if (pipe_open) pipe_open = drain(read_fd, intake);
      loop.quit();
    }
  };

  QSocketNotifier pipe_notifier(read_fd, QSocketNotifier::Read);
  QObject::connect(&pipe_notifier, &QSocketNotifier::activated, [&] {
    pipe_open = drain(read_fd, intake);
    if (!pipe_open) pipe_notifier.setEnabled(false);
    finish_if_done();
  });

  std::unique_ptr<QSocketNotifier> exit_notifier;
  auto child_gone = [&] {
    pollfd p{pidfd.get(), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  };
  if (pidfd.get() >= 0) {
    exit_notifier = std::make_unique<QSocketNotifier>(pidfd.get(), QSocketNotifier::Read);
    QObject::connect(exit_notifier.get(), &QSocketNotifier::activated, [&] {
      exit_notifier->setEnabled(false);
      end = reap(pid);
      exited = true;
      finish_if_done();
    });
  }

  // The child may have finished before the notifiers were set up.
  if (pidfd.get() >= 0 && child_gone()) {
    end = reap(pid);
    exited = true;
    pipe_open = drain(read_fd, intake);
  }
  if (!exited) loop.exec();
  if (!exited) {
    end = reap(pid);
    std::lock_guard lock(child_mutex_);
    child_ = -1;
  }
  return end;
}

void ToolRunner::set_progress_listener(std::function<void(int percent)> listener) {
  listener_ = std::move(listener);
}

std::unique_ptr<IToolRunner> ToolRunner::make_worker_runner() {
  return std::make_unique<ToolRunner>(Waiting::Blocking);
}

void ToolRunner::stop_running_tool() {
  // Until the tool has been waited for, its number names its group and no
  // other process can have it.
  std::lock_guard lock(child_mutex_);
  if (child_ > 0) {
    stopping_ = true;
    ::kill(-child_, SIGKILL);
  }
}

}  // namespace lum
