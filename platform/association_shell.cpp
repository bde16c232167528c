#include "platform/association_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "core/paths.h"

namespace lum {

namespace {

// A program on PATH, resolved before forking so that the child only calls
// functions that are safe there.
std::string find_on_path(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t at = 0;
  while (at <= dirs.size()) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(at, end - at);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + name;
      struct stat st {};
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    at = end + 1;
  }
  return {};
}

bool is_address(const std::string& target) {
  return text::contains(target, "://") || text::left(target, 7) == "mailto:";
}

}  // namespace

std::vector<std::string> split_open_command(const std::string& command,
                                            const std::string& target) {
  std::vector<std::string> args;
  bool has_target = false;
  size_t i = 0;
  while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
  if (i < command.size() && command[i] != '"') {
    // An unquoted program path may hold blanks ("/opt/Minnetonka Audio
    // Software/..."): as Windows does, the shortest blank-ended prefix that
    // names an existing file is the program.
    for (size_t blank = command.find(' ', i); blank != std::string::npos;
         blank = command.find(' ', blank + 1)) {
      std::string prefix = command.substr(i, blank - i);
      if (fs::is_file(prefix)) {
        args.push_back(prefix);
        i = blank;
        break;
      }
    }
  }
  while (i < command.size()) {
    while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
    if (i >= command.size()) break;
    // A word runs to the next blank outside double quotes; the quotes only
    // group and are dropped. '"' is never a GBK trail byte, ' ' neither.
    std::string word;
    bool quoted = false;
    for (; i < command.size(); ++i) {
      char c = command[i];
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && (c == ' ' || c == '\t')) {
        break;
      } else {
        word += c;
      }
    }
    if (!args.empty() && text::contains(word, "%1")) {
      word = text::replace_all(word, "%1", target);
      has_target = true;
    }
    if (args.empty() && word.empty()) return {};
    args.push_back(std::move(word));
  }
  if (args.empty()) return {};
  if (!has_target) args.push_back(target);
  return args;
}

std::vector<std::string> associated_command(RegistryStore& registry, RegistryView view,
                                            const std::string& target) {
  std::string name = file_name_of(target);
  int dot = text::find_last(name, ".");
  if (dot <= 0 || static_cast<size_t>(dot) == name.size()) return {};
  std::string ext_key = name.substr(static_cast<size_t>(dot) - 1);
  std::string program = registry.read_string(RegistryRoot::ClassesRoot, view, ext_key, "");
  // The program key must be one key name, not a path into another key.
  if (program.empty() || text::contains(program, "\\")) return {};
  std::string command = registry.read_string(RegistryRoot::ClassesRoot, view,
                                             program + "\\shell\\open\\command", "");
  auto args = split_open_command(command, target);
  if (args.empty() || args[0][0] != '/') return {};
  return args;
}

namespace {

// What the children report through the pipe: two ints each.
enum Report : int { kExecFailed = 1, kExited = 2 };

void report(int fd, int kind, int value) {
  const int message[2] = {kind, value};
  (void)!::write(fd, message, sizeof message);
}

}  // namespace

bool start_detached(const std::vector<std::string>& args, const std::string& working_folder,
                    std::chrono::milliseconds settle) {
  if (args.empty()) return false;
  std::string program = find_on_path(args[0]);
  if (program.empty()) return false;
  std::vector<char*> argv;
  argv.push_back(program.data());
  for (size_t i = 1; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].c_str()));
  argv.push_back(nullptr);

  // The grandchild reports a failed exec through this pipe; a successful one
  // closes it (close-on-exec) without a word. The child in between reports
  // how the program ended when it ended within `settle`.
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return false;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_ends[0]);
    pid_t grandchild = ::fork();
    if (grandchild != 0) {
      if (grandchild < 0) report(pipe_ends[1], kExecFailed, errno);
      // Only async-signal-safe calls here: the program may have threads.
      const long long step_ns = 20'000'000;
      for (long long waited = 0; grandchild > 0 && waited < settle.count() * 1'000'000LL;
           waited += step_ns) {
        int status = 0;
        if (::waitpid(grandchild, &status, WNOHANG) == grandchild) {
          report(pipe_ends[1], kExited, status);
          break;
        }
        const timespec step{0, step_ns};
        ::nanosleep(&step, nullptr);
      }
      ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::setsid();
    int null_fd = ::open("/dev/null", O_RDONLY);
    if (null_fd >= 0) ::dup2(null_fd, 0);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    if (!working_folder.empty() && ::chdir(working_folder.c_str()) != 0) {
      report(pipe_ends[1], kExecFailed, errno);
      ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    report(pipe_ends[1], kExecFailed, errno);
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  if (pid < 0) {
    ::close(pipe_ends[0]);
    return false;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  bool started = true;
  int message[2];
  for (;;) {
    const ssize_t n = ::read(pipe_ends[0], message, sizeof message);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof message)) break;
    if (message[0] == kExecFailed) started = false;
    if (message[0] == kExited && !(WIFEXITED(message[1]) && WEXITSTATUS(message[1]) == 0))
      started = false;
  }
  ::close(pipe_ends[0]);
  return started;
}

AssociationShell::AssociationShell(RegistryStore& registry, RegistryView view)
    : registry_(registry), view_(view) {}

bool AssociationShell::open(const std::string& target) {
  if (target.empty()) return false;
  if (!is_address(target) && !fs::is_folder(target)) {
    RegistryView other =
        view_ == RegistryView::View64 ? RegistryView::Default : RegistryView::View64;
    for (RegistryView v : {view_, other}) {
      auto args = associated_command(registry_, v, target);
      if (args.empty()) continue;
      for (auto& a : args) a = gbk_to_utf8(a);
      if (start_detached(args)) return true;
      break;  // the registered program cannot be started: let the desktop try
    }
  }
  std::string arg = gbk_to_utf8(target);
  // A relative name that starts like an option stays a name.
  if (arg[0] == '-') arg = "./" + arg;
  // xdg-open says "no method available" by its exit status, soon after it
  // starts; an opener it hands the target to may stay in the foreground.
  return start_detached({"xdg-open", arg}, {}, kOpenerSettle);
}

}  // namespace lum
