// The window helpers against windows this test makes on the X server of
// $DISPLAY (the test script starts one).
#include "platform/x11_desktop_apps.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "core/encoding.h"

// Xlib after Qt: its macros (None, Bool...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
namespace lum {
namespace {

// Windows made through a connection of the test's own.
class TestWindows {
 public:
  // A server busy with other tests may refuse a connection now and then.
  TestWindows() {
    // Twenty tries with 100 ms between them give a busy server about two seconds. If all of them
    // fail, d_ stays null, and the fixture's SetUp skips the test before make() could use it.
    for (int i = 0; i < 20 && !d_; ++i) {
      d_ = XOpenDisplay(nullptr);
      if (!d_) usleep(100000);
    }
  }
  ~TestWindows() {
    if (d_) XCloseDisplay(d_);
  }
  Display* display() const { return d_; }
  ::Window make(::Window parent, const std::string& utf8_name) {
    ::Window w = XCreateSimpleWindow(d_, parent ? parent : DefaultRootWindow(d_), 0, 0, 40, 20,
                                     0, 0, 0);
    // An empty name sets neither title property, so the window has no name at all. The first test
    // uses this for its group window, which must still be listed, with empty text.
    if (!utf8_name.empty()) {
      Xutf8SetWMProperties(d_, w, utf8_name.c_str(), nullptr, nullptr, 0, nullptr, nullptr,
                           nullptr);
      XChangeProperty(d_, w, XInternAtom(d_, "_NET_WM_NAME", False),
                      XInternAtom(d_, "UTF8_STRING", False), 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(utf8_name.data()),
                      static_cast<int>(utf8_name.size()));
    }
    XMapWindow(d_, w);
    // The helpers are not handed this connection, so the request must have reached the server
    // before they look. XSync waits until the server has handled it; without that a lookup could
    // miss the new window.
    XSync(d_, False);
    return w;
  }
  void set_pid(::Window w, long pid) {
    // Xlib takes format 32 property data as an array of long, even where long has 64 bits. Passing
    // the address of a pid_t or a 32-bit integer would make it read past the value.
    unsigned long value = static_cast<unsigned long>(pid);
    XChangeProperty(d_, w, XInternAtom(d_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
    XSync(d_, False);
  }

 private:
  Display* d_ = nullptr;
};

struct X11DesktopAppsTest : ::testing::Test {
  TestWindows windows;
  X11DesktopApps apps;
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the bodies need no null check of their
    // own.
    if (!windows.display()) GTEST_SKIP() << "no X server on $DISPLAY (scripts/test.sh starts Xvfb)";
  }
  // Unique per test run, so that windows of other runs do not answer.
  std::string title(const std::string& base) { return base + " " + std::to_string(::getpid()); }
};

TEST_F(X11DesktopAppsTest, FindsTopLevelByExactTitleAndListsDescendantsInOrder) {
  const std::string name = title("DTS Encoder 编码");
  ::Window main = windows.make(0, name);
  ::Window encode = windows.make(main, "Encode");
  ::Window group = windows.make(main, "");
  ::Window total = windows.make(group, "00:04:23.51");
  ::Window zero = windows.make(group, "00:00:00.00");
  ::Window status = windows.make(main, "Ready");

  // Windows are named in UTF-8, but the helper takes and returns GBK, hence the conversion here
  // and for window_text_of below.
  EXPECT_EQ(apps.find_window_by_title(utf8_to_gbk(name)), main);
  // The title ends in the digits of the process id, so cutting one byte leaves valid UTF-8. A mere
  // prefix of the title must give 0.
  EXPECT_EQ(apps.find_window_by_title(utf8_to_gbk(name.substr(0, name.size() - 1))), 0u);
  EXPECT_EQ(apps.find_window_by_title("Encode"), 0u);  // a child is no top-level window
  auto kids = apps.list_child_windows(main);
  ASSERT_EQ(kids.size(), 5u);
  // A parent comes before its children, and a whole subtree before the next sibling: group is
  // followed by total and zero, and only then by status. Siblings keep the order in which they
  // were made.
  const std::pair<::Window, const char*> expected[] = {
      {encode, "Encode"}, {group, ""}, {total, "00:04:23.51"}, {zero, "00:00:00.00"}, {status, "Ready"}};
  for (size_t i = 0; i < kids.size(); ++i) {
    EXPECT_EQ(kids[i].window, expected[i].first) << i;
    EXPECT_EQ(kids[i].text, expected[i].second) << i;
  }
  EXPECT_EQ(apps.window_text_of(main), utf8_to_gbk(name));
  EXPECT_EQ(apps.window_text_of(zero), "00:00:00.00");
  XDestroyWindow(windows.display(), zero);
  // The window must be gone on the server before the helpers ask about it, or they could still
  // read its old text.
  XSync(windows.display(), False);
  EXPECT_EQ(apps.window_text_of(zero), "");  // gone: no text, no crash
  EXPECT_EQ(apps.list_child_windows(zero).size(), 0u);
}

TEST_F(X11DesktopAppsTest, ClickArrivesAsPressAndRelease) {
  ::Window main = windows.make(0, title("Click test"));
  ::Window button = windows.make(main, "Encode");
  Display* d = windows.display();
  // Events go only to connections that selected them. The mask must be in force before the click,
  // which is why the XSync comes ahead of click_button.
  XSelectInput(d, button, ButtonPressMask | ButtonReleaseMask);
  XSync(d, False);
  apps.click_button(button);
  std::vector<int> seen;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // XNextEvent blocks when nothing is queued, so XPending is polled first. A click that never
  // arrives then fails the comparison after five seconds instead of hanging the run.
  while (seen.size() < 2 && std::chrono::steady_clock::now() < until) {
    if (!XPending(d)) {
      usleep(10000);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.xany.window == button) seen.push_back(e.type);
  }
  EXPECT_EQ(seen, (std::vector<int>{ButtonPress, ButtonRelease}));
}

TEST_F(X11DesktopAppsTest, EndsTheOwningProcessNeverItself) {
  // The child only waits for a signal, so it is still alive when the helper is called and has no
  // reason to end by itself.
  pid_t child = ::fork();
  if (child == 0) {
    ::pause();
    ::_exit(0);
  }
  ::Window main = windows.make(0, title("Owner test"));
  // The window belongs to the test's own connection. Only this property ties it to the child, so
  // the helper has to go by the property to find whom to end.
  windows.set_pid(main, child);
  EXPECT_EQ(apps.window_pid(main), child);
  EXPECT_TRUE(apps.end_window_owner(main));
  int status = 0;
  // waitpid also reaps the child. WIFSIGNALED then tells an end by signal from a normal exit
  // through _exit(0).
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));

  ::Window own = windows.make(0, title("Own window"));
  // With the test's own id on the window, a helper that did not refuse would end the test run
  // itself. The window after it has no id property, and that must give false as well.
  windows.set_pid(own, ::getpid());
  EXPECT_FALSE(apps.end_window_owner(own));
  ::Window unnamed = windows.make(0, title("No pid"));
  EXPECT_FALSE(apps.end_window_owner(unnamed));
}

TEST(X11DesktopAppsNoDisplay, EveryHelperAnswersNoneAtOnce) {
  const char* old = std::getenv("DISPLAY");
  // The text is copied because setenv may invalidate what getenv returned. Afterwards old serves
  // only to tell whether the variable was set.
  const std::string saved = old ? old : "";
  ::setenv("DISPLAY", ":987", 1);
  // The clock starts before the object is made, so the two-second limit covers its constructor and
  // all five calls together.
  const auto start = std::chrono::steady_clock::now();
  X11DesktopApps apps;
  EXPECT_EQ(apps.find_window_by_title("DTS Encoder"), 0u);
  EXPECT_TRUE(apps.list_child_windows(42).empty());
  EXPECT_EQ(apps.window_text_of(42), "");
  apps.click_button(42);
  EXPECT_FALSE(apps.end_window_owner(42));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
  // A variable that was not set is removed again rather than left behind empty, so later tests see
  // the environment as it was.
  if (old) ::setenv("DISPLAY", saved.c_str(), 1); else ::unsetenv("DISPLAY");
}

}  // namespace
}  // namespace lum
