#include "platform/x11_desktop_apps.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "core/encoding.h"
#include "platform/association_shell.h"

// Xlib after Qt: its macros (None, Bool...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lum {

namespace {

constexpr size_t kMaxChildren = 4096;

// Xlib reports a vanished window through a global handler whose default ends
// the process. Another program's window may go at any moment, so every
// request made here runs with a handler that only takes note.
thread_local bool g_x_error = false;
int note_error(Display*, XErrorEvent*) {
  g_x_error = true;
  return 0;
}

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* d) : d_(d) {
    g_x_error = false;
    previous_ = XSetErrorHandler(note_error);
  }
  ~ErrorTrap() {
    XSync(d_, False);
    XSetErrorHandler(previous_);
  }
  bool failed() {
    XSync(d_, False);
    return g_x_error;
  }

 private:
  Display* d_;
  int (*previous_)(Display*, XErrorEvent*);
};

// A process that has ended but not yet been reaped counts as gone.
bool process_alive(long pid) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  size_t paren = line.rfind(')');
  return !(paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'Z');
}

}  // namespace

struct X11DesktopApps::Connection {
  Display* display = nullptr;
  Atom net_wm_name = 0, utf8_string = 0, net_wm_pid = 0;
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

X11DesktopApps::X11DesktopApps() = default;
X11DesktopApps::~X11DesktopApps() = default;

X11DesktopApps::Connection* X11DesktopApps::connection() {
  // Opened again after a failure: a busy server may refuse one connection,
  // and automation must not stay off for the rest of the run because of it.
  if (!conn_) {
    if (Display* d = XOpenDisplay(nullptr)) {
      conn_ = std::make_unique<Connection>();
      conn_->display = d;
      conn_->net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
      conn_->utf8_string = XInternAtom(d, "UTF8_STRING", False);
      conn_->net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
    }
  }
  return conn_.get();
}

namespace {

std::string utf8_name(Display* d, ::Window w, Atom net_wm_name, Atom utf8_string) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, net_wm_name, 0, 4096, False, utf8_string, &type, &format, &count,
                         &after, &data) == Success &&
      data && type == utf8_string && format == 8) {
    std::string name(reinterpret_cast<char*>(data), count);
    XFree(data);
    return name;
  }
  if (data) XFree(data);
  XTextProperty prop{};
  if (!XGetWMName(d, w, &prop) || !prop.value) return {};
  std::string name;
  char** list = nullptr;
  int n = 0;
  if (Xutf8TextPropertyToTextList(d, &prop, &list, &n) >= Success && list) {
    if (n > 0 && list[0]) name = list[0];
    XFreeStringList(list);
  } else {
    name.assign(reinterpret_cast<char*>(prop.value), prop.nitems);
  }
  XFree(prop.value);
  return name;
}

bool has_property(Display* d, ::Window w, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool has = XGetWindowProperty(d, w, property, 0, 0, False, AnyPropertyType, &type,
                                      &format, &count, &after, &data) == Success &&
                   type != None;
  if (data) XFree(data);
  return has;
}

}  // namespace

IDesktopApps::Window X11DesktopApps::find_window_by_title(const std::string& title) {
  Connection* c = connection();
  if (!c || title.empty()) return 0;
  Display* d = c->display;
  ErrorTrap trap(d);
  const std::string wanted = gbk_to_utf8(title);
  ::Window root_return, parent_return, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root_return, &parent_return, &children, &n))
    return 0;
  Window found = 0;
  // A window manager puts each top-level window into a frame of its own:
  // inside a frame, the window it manages (the one with WM_STATE) counts.
  const Atom wm_state = XInternAtom(d, "WM_STATE", False);
  for (unsigned int i = n; i-- > 0 && !found;) {
    if (utf8_name(d, children[i], c->net_wm_name, c->utf8_string) == wanted) {
      found = children[i];
      break;
    }
    ::Window r, p, *inner = nullptr;
    unsigned int m = 0;
    if (XQueryTree(d, children[i], &r, &p, &inner, &m)) {
      for (unsigned int j = 0; j < m && !found; ++j)
        if (has_property(d, inner[j], wm_state) &&
            utf8_name(d, inner[j], c->net_wm_name, c->utf8_string) == wanted)
          found = inner[j];
      if (inner) XFree(inner);
    }
  }
  if (children) XFree(children);
  return found;
}

std::vector<IDesktopApps::Child> X11DesktopApps::list_child_windows(Window window) {
  std::vector<Child> out;
  Connection* c = connection();
  if (!c || window == 0) return out;
  Display* d = c->display;
  ErrorTrap trap(d);
  // Depth first, each window before its own children, siblings bottom to top
  // as XQueryTree gives them.
  auto children_of = [&](::Window w) {
    std::vector<::Window> list;
    ::Window r, p, *kids = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, w, &r, &p, &kids, &n) && kids) {
      list.assign(kids, kids + n);
      XFree(kids);
    }
    return list;
  };
  std::vector<std::vector<::Window>> levels{children_of(window)};
  std::vector<size_t> at{0};
  while (!levels.empty() && out.size() < kMaxChildren) {
    if (at.back() >= levels.back().size()) {
      levels.pop_back();
      at.pop_back();
      continue;
    }
    ::Window w = levels.back()[at.back()++];
    out.push_back({w, utf8_to_gbk(utf8_name(d, w, c->net_wm_name, c->utf8_string))});
    auto kids = children_of(w);
    if (!kids.empty()) {
      levels.push_back(std::move(kids));
      at.push_back(0);
    }
  }
  return out;
}

std::string X11DesktopApps::window_text_of(Window window) {
  Connection* c = connection();
  if (!c || window == 0) return {};
  ErrorTrap trap(c->display);
  std::string name = utf8_name(c->display, window, c->net_wm_name, c->utf8_string);
  if (trap.failed()) return {};
  return utf8_to_gbk(name);
}

void X11DesktopApps::click_button(Window window) {
  Connection* c = connection();
  if (!c || window == 0) return;
  Display* d = c->display;
  ErrorTrap trap(d);
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, window, &attrs)) return;
  for (int type : {ButtonPress, ButtonRelease}) {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.display = d;
    e.xbutton.window = window;
    e.xbutton.root = attrs.root;
    e.xbutton.subwindow = None;
    e.xbutton.time = CurrentTime;
    e.xbutton.x = attrs.width / 2;
    e.xbutton.y = attrs.height / 2;
    e.xbutton.same_screen = True;
    e.xbutton.button = Button1;
    e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    XSendEvent(d, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
  }
  XFlush(d);
}

long X11DesktopApps::window_pid(Window window) {
  Connection* c = connection();
  if (!c || window == 0) return 0;
  ErrorTrap trap(c->display);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(c->display, window, c->net_wm_pid, 0, 1, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      data && type == XA_CARDINAL && format == 32 && count == 1)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

bool X11DesktopApps::end_window_owner(Window window) {
  const long pid = window_pid(window);
  // Never this program itself, nor init or a process group.
  if (pid <= 1 || pid == static_cast<long>(::getpid())) return false;
  if (!process_alive(pid)) return false;
  // Asked first, so that it can remove a half-written file; forced after a
  // second.
  ::kill(static_cast<pid_t>(pid), SIGTERM);
  for (int i = 0; i < 100 && process_alive(pid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (process_alive(pid)) ::kill(static_cast<pid_t>(pid), SIGKILL);
  return true;
}

bool X11DesktopApps::start_program(const std::string& program, const std::string& working_folder) {
  if (program.empty()) return false;
  return start_detached({gbk_to_utf8(program)}, gbk_to_utf8(working_folder));
}

}  // namespace lum
