#include "surcode/common/encoder_window.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "common/tool_failure.h"
#include "platform/platform.h"
#include "platform/registry_store.h"
#include "surcode/common/channel_files.h"

// Xlib after Qt: its macros (None, Bool...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
namespace lumt::surcode {

namespace {

int g_signal_pipe[2] = {-1, -1};

void on_signal(int) {
  const char c = 1;
  (void)!::write(g_signal_pipe[1], &c, 1);
}

struct Part {
  ::Window window = 0;
  std::string text;
};

class EncoderWindow {
 public:
  EncoderWindow(Display* d, const EncoderWindowSpec& spec) : d_(d), spec_(spec) {}
  // Closing the display frees the server's side of the GC, not Xlib's.
  ~EncoderWindow() {
    if (gc_) XFreeGC(d_, gc_);
  }
  EncoderWindow(const EncoderWindow&) = delete;
  EncoderWindow& operator=(const EncoderWindow&) = delete;

  int run() {
    create();
    load_options();
    for (;;) {
      while (XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        if (!handle(e)) return quit();
      }
      if (worker_) follow_encoding();
      // Naming a part asks the server for atoms, and Xlib then reads the
      // events that came meanwhile into its own queue, where poll() cannot
      // see them: a click queued so would wait for the next event. Wait on
      // the connection only while that queue is empty (XPending also sends
      // what is buffered).
      const bool queued = XPending(d_) > 0;
      pollfd fds[2] = {{ConnectionNumber(d_), POLLIN, 0}, {g_signal_pipe[0], POLLIN, 0}};
      ::poll(fds, 2, queued ? 0 : worker_ ? 100 : -1);
      if (fds[1].revents & POLLIN) return quit();
    }
  }

 private:
  void create() {
    const int screen = DefaultScreen(d_);
    const unsigned long black = BlackPixel(d_, screen), white = WhitePixel(d_, screen);
    main_ = XCreateSimpleWindow(d_, RootWindow(d_, screen), 0, 0, 440, 190, 1, black, white);
    const unsigned long pid = static_cast<unsigned long>(::getpid());
    XChangeProperty(d_, main_, XInternAtom(d_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    wm_delete_ = XInternAtom(d_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d_, main_, &wm_delete_, 1);
    XSelectInput(d_, main_, ExposureMask);
    gc_ = XCreateGC(d_, main_, 0, nullptr);
    XSetForeground(d_, gc_, black);

    const bool encoder = !spec_.registry_key.empty();
    if (encoder) {
      encode_ = make_part(20, 20, 100, 28, "Encode", true);
      total_ = make_part(300, 20, 120, 24, "--:--:--.--", false);
      done_ = make_part(300, 60, 120, 24, "00:00:00.00", false);
      written_ = make_part(300, 100, 120, 24, "00:00:00.00", false);
    }
    status_ = make_part(20, 145, 400, 30, spec_.idle_status, false);
    // The title last: whoever finds the window by it finds all its parts
    // named and listening (naming a part asks the server for atoms, which
    // sends everything before it).
    XClassHint cls{const_cast<char*>("surcode"), const_cast<char*>("SurCode")};
    Xutf8SetWMProperties(d_, main_, spec_.title.c_str(), spec_.title.c_str(), nullptr, 0, nullptr,
                         nullptr, &cls);
    set_utf8_name(main_, spec_.title);
    XMapSubwindows(d_, main_);
    XMapWindow(d_, main_);
  }

  Part make_part(int x, int y, int w, int h, const std::string& text, bool button) {
    const int screen = DefaultScreen(d_);
    Part p;
    p.window = XCreateSimpleWindow(d_, main_, x, y, w, h, 1, BlackPixel(d_, screen),
                                   button ? 0xDDDDDD : WhitePixel(d_, screen));
    long mask = ExposureMask;
    if (button) mask |= ButtonPressMask | ButtonReleaseMask;
    XSelectInput(d_, p.window, mask);
    p.text = text;
    set_utf8_name(p.window, text);
    return p;
  }

  // WM_NAME in the encoding of the text, and _NET_WM_NAME in UTF-8.
  void set_utf8_name(::Window w, const std::string& text) {
    char* list[] = {const_cast<char*>(text.c_str())};
    XTextProperty prop{};
    if (Xutf8TextListToTextProperty(d_, list, 1, XStdICCTextStyle, &prop) >= Success) {
      XSetWMName(d_, w, &prop);
      XFree(prop.value);
    }
    XChangeProperty(d_, w, XInternAtom(d_, "_NET_WM_NAME", False),
                    XInternAtom(d_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  }

  void set_text(Part& p, const std::string& text) {
    if (!p.window || p.text == text) return;
    p.text = text;
    set_utf8_name(p.window, text);
    XClearArea(d_, p.window, 0, 0, 0, 0, True);
  }

  void draw(::Window w) {
    if (w == main_) {
      if (spec_.registry_key.empty()) return;
      const char* captions[] = {"Total time", "Encoded", "Written"};
      for (int i = 0; i < 3; ++i)
        XDrawString(d_, main_, gc_, 170, 37 + 40 * i, captions[i], static_cast<int>(std::strlen(captions[i])));
      return;
    }
    for (Part* p : {&encode_, &total_, &done_, &written_, &status_})
      if (p->window == w)
        XDrawString(d_, w, gc_, 8, 18, p->text.c_str(), static_cast<int>(p->text.size()));
  }

  // False when the window is to close.
  bool handle(const XEvent& e) {
    switch (e.type) {
      case Expose:
        if (e.xexpose.count == 0) draw(e.xexpose.window);
        return true;
      case ButtonPress:
        pressed_ = e.xbutton.window == encode_.window;
        return true;
      case ButtonRelease:
        if (pressed_ && e.xbutton.window == encode_.window) start_encoding();
        pressed_ = false;
        return true;
      case ClientMessage:
        return !(static_cast<Atom>(e.xclient.data.l[0]) == wm_delete_);
      default:
        return true;
    }
  }

  // The options as they stand when the application starts, and the total
  // time of the inputs they name.
  void load_options() {
    if (spec_.registry_key.empty()) return;
    try {
      lum::RegistryStore store(lum::Platform::system_paths().registry_file);
      options_ = read_encoder_options(store, spec_.registry_key);
      ChannelFiles inputs(options_.channels);
      rate_ = inputs.sample_rate();
      total_samples_ = inputs.frames();
      set_text(total_, total_text());
      ready_ = true;
    } catch (const ToolFailure& f) {
      set_text(status_, f.what());
    }
  }

  std::string total_text() const {
    // A total always reads as more than zero, even for a few samples.
    std::string t = time_display(total_samples_, rate_);
    return t == "00:00:00.00" ? "00:00:00.01" : t;
  }

  void start_encoding() {
    if (worker_) return;
    if (!ready_) {
      load_options();
      if (!ready_) return;
    }
    set_text(status_, "Encoding " + options_.output);
    set_text(done_, "00:00:00.00");
    set_text(written_, "00:00:00.00");
    progress_ = std::make_unique<EncodeProgress>();
    error_.clear();
    finished_ = false;
    worker_ = std::make_unique<std::thread>([this] {
      try {
        spec_.encode(options_, *progress_);
      } catch (const ToolFailure& f) {
        error_ = f.what();
      } catch (const std::exception& f) {
        error_ = f.what();
      }
      finished_ = true;
    });
  }

  // While the encoding runs the displays stay below the total: they reach it
  // only once the output is complete under its final name.
  void follow_encoding() {
    if (finished_) {
      worker_->join();
      worker_.reset();
      if (error_.empty()) {
        set_text(written_, total_text());
        set_text(done_, total_text());
        set_text(status_, "Done: " + options_.output);
      } else {
        set_text(done_, "00:00:00.00");
        set_text(written_, "00:00:00.00");
        set_text(status_, error_);
      }
      return;
    }
    const int64_t limit = total_samples_ - (rate_ / 100 + 1);
    const int64_t at = std::max<int64_t>(0, std::min<int64_t>(progress_->samples_done, limit));
    set_text(written_, done_.text);
    set_text(done_, time_display(at, rate_));
  }

  int quit() {
    if (worker_) {
      progress_->cancel = true;
      worker_->join();
    }
    XDestroyWindow(d_, main_);
    XFlush(d_);
    return 0;
  }

  Display* d_;
  const EncoderWindowSpec& spec_;
  ::Window main_ = 0;
  GC gc_{};
  Atom wm_delete_ = 0;
  Part encode_, total_, done_, written_, status_;
  bool pressed_ = false;
  EncoderOptions options_;
  bool ready_ = false;
  int rate_ = 48000;
  int64_t total_samples_ = 0;
  std::unique_ptr<EncodeProgress> progress_;
  std::unique_ptr<std::thread> worker_;
  std::atomic<bool> finished_{false};
  std::string error_;
};

}  // namespace

std::string time_display(int64_t samples, int rate) {
  if (rate <= 0) rate = 48000;
  const int64_t cs = samples * 100 / rate;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%02lld",
                static_cast<long long>(cs / 360000 % 100), static_cast<long long>(cs / 6000 % 60),
                static_cast<long long>(cs / 100 % 60), static_cast<long long>(cs % 100));
  return buf;
}

int run_encoder_window(const EncoderWindowSpec& spec) {
  if (::pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  ::sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "%s: cannot open the display\n", spec.title.c_str());
    return 1;
  }
  int status = EncoderWindow(d, spec).run();
  XCloseDisplay(d);
  return status;
}

}  // namespace lumt::surcode
