// The SurCode automation against a scripted desktop: which registry values
// it leaves, what it starts, clicks and ends, when it stops waiting, and
// what it cleans up.
#include "convert/surcode_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "convert/surcode_options.h"
#include "convert_fixture.h"
#include "core/paths.h"
#include "platform/registry_store.h"

namespace lum {
namespace {

using convert_test::CommandSandbox;
using Window = IDesktopApps::Window;

// One SurCode application as its window shows it. Started, its window
// appears; a click on "Encode" writes the output and lets the counting
// displays reach the total after `polls_to_finish` reads.
class ScriptedDesktop : public IDesktopApps {
 public:
  // Starts, clicks and ends are logged in order, including an end that is refused. Lookups and
  // text reads are not logged, so tests can compare the whole list.
  std::vector<std::string> calls;
  std::string title = kDtsWindowTitle;
  bool shows_window = true;
  bool running = false;
  // A child's handle is 101 plus its index here. The one non-zero time is the total, and the two
  // zero times are the counting displays.
  std::vector<std::string> children{"Encode", "00:00:02.50", "00:00:00.00", "Status",
                                    "00:00:00.00"};
  int polls_to_finish = 3;
  // The window disappears at the first read of a counting display after the click.
  bool closes_while_encoding = false;
  std::function<void()> on_click;  // writes the output
  std::function<void()> on_poll;

  // The window is found only while the program runs, is set to show itself and has exactly this
  // title. Zero stands for no window.
  Window find_window_by_title(const std::string& t) override {
    return running && shows_window && t == title ? kMain : 0;
  }
  std::vector<Child> list_child_windows(Window w) override {
    std::vector<Child> out;
    if (w != kMain || !running) return out;
    for (size_t i = 0; i < children.size(); ++i) out.push_back({kMain + 1 + i, children[i]});
    return out;
  }
  // Reading a text is what moves the scripted encoding forward. Before the click, and for children
  // that don't count time, it simply returns the stored text.
  std::string window_text_of(Window w) override {
    if (!running) return {};
    if (w == kMain) return title;
    // Handle 101 gives index 0. A handle below that wraps round to a huge unsigned number, which
    // the range check on the next line rejects.
    const size_t i = w - kMain - 1;
    if (i >= children.size()) return {};
    if (clicked_ && is_time_display(children[i]) && !is_total_time(children[i])) {
      // The hook runs before the count goes up, so a stop requested from it falls in the middle of
      // an encoding.
      if (on_poll) on_poll();
      if (closes_while_encoding) {
        running = false;
        return {};
      }
      // With polls_to_finish at 3, the first two reads still return "00:00:00.00" and the third
      // returns the total. Both counting displays share this one counter.
      if (++polls_ >= polls_to_finish) return total();
    }
    return children[i];
  }
  // The output is written at once, while the displays need further reads to reach the total. A
  // caller that looked only for the file would therefore finish too early.
  void click_button(Window w) override {
    calls.push_back("click " + window_text_of(w));
    clicked_ = true;
    if (on_click) on_click();
  }
  // The call is logged before it is checked. Only the main window of a running program can be
  // ended.
  bool end_window_owner(Window w) override {
    calls.push_back("end");
    if (w != kMain || !running) return false;
    running = false;
    return true;
  }
  // The click state and the counter start again with each launch, so one desktop can serve several
  // encodings in a row.
  bool start_program(const std::string& program, const std::string& folder) override {
    calls.push_back("start " + program + " in " + folder);
    running = true;
    clicked_ = false;
    polls_ = 0;
    return true;
  }
  int polls() const { return polls_; }

 private:
  static constexpr Window kMain = 100;
  // The first child with a non-zero time is the total. Without one the result is empty, as in the
  // "no total" case.
  std::string total() const {
    for (const auto& c : children)
      if (is_total_time(c)) return c;
    return {};
  }
  bool clicked_ = false;
  int polls_ = 0;
};

// The fixture joins a real registry store in a temporary file with a scripted desktop and a
// scripted tool runner. No program is started, and the tests look at the registry values, the
// logged calls and the files left behind.
struct SurCodeEncoding : ::testing::Test, CommandSandbox {
  PlatformPaths paths() {
    PlatformPaths p;
    p.home = work.drive_root;
    p.registry_file = tmp.path() + "registry.sqlite";
    // On a 64-bit platform a test can tell the registry views apart, and the stereo test checks
    // that the 64-bit view stays empty.
    p.is_64bit = true;
    return p;
  }
  Platform platform{paths()};
  // The platform owns the desktop and this pointer only looks at it. After each set_desktop it
  // must be pointed at the new object, because the old one is no longer the one in use.
  ScriptedDesktop* desktop = nullptr;
  doubles::ScriptRunner runner;
  std::vector<std::string> channels{"L", "R"};  // what the extraction makes
  SurCodeContext ctx{work, apps, panel, runner, platform};
  std::string app = "/opt/Minnetonka Audio Software/SurCode CD Pro DTS/surcodedts.exe";

  void SetUp() override {
    auto d = std::make_unique<ScriptedDesktop>();
    desktop = d.get();
    platform.set_desktop(std::move(d));
    apps.path(AppKind::SurCodeCdProDts) = app;
    apps.path(AppKind::SurCodeMlp) = "/opt/Minnetonka Audio Software/SurCode MLP/surcodemlp.exe";
    // This plays the part of eac3to. The last file of the command ends in ".wavs", and cutting
    // those 5 characters gives the stem: "t.wavs" becomes "t.L.wav" and "t.R.wav". The channels
    // are read when the script runs, so a test can change them after SetUp.
    runner.script = [this](const ToolCommand& c) {
      const std::string& out = c.files.back();
      const std::string stem = out.substr(0, out.size() - 5);
      for (const auto& ch : channels) fs::write_file(stem + "." + ch + ".wav", "pcm");
      return std::string();
    };
    // The window title at the time of the click decides which output is written, so the same
    // handler serves both the DTS and the MLP tests.
    desktop->on_click = [this] {
      fs::write_file(out(desktop->title == kMlpWindowTitle ? "MLP(DVD-Audio)/t.mlp" : "DTS(CD)/t.wav"),
                     "encoded");
    };
  }
  std::string tracks(const std::string& name) const { return out(G("音轨/")) + name; }
  bool any_channel_file() const {
    for (const char* ch : {"L", "R", "SL", "SR", "C", "LFE"})
      if (fs::exists(tracks(std::string("t.") + ch + ".wav"))) return true;
    return false;
  }
  RegistryStore& reg() { return platform.registry(); }
  // WAVEFILELOCATION holds a folder and not a file, so it is left out although it has the same
  // prefix.
  std::set<std::string> wavefile_values(const char* key) {
    std::set<std::string> names;
    for (const auto& n : reg().value_names(RegistryRoot::CurrentUser, RegistryView::Default, key))
      if (n.rfind("WAVEFILE", 0) == 0 && n != "WAVEFILELOCATION") names.insert(n);
    return names;
  }
  std::string sz(const char* key, const char* name) {
    auto v = reg().value(RegistryRoot::CurrentUser, RegistryView::Default, key, name);
    if (!v || v->type != RegistryType::Sz) return "<none>";
    return v->data;
  }
  // A missing value, another type or a wrong size gives -1. Only the two low bytes are put
  // together, low byte first, which is enough for the small numbers compared here.
  long dword(const char* key, const char* name) {
    auto v = reg().value(RegistryRoot::CurrentUser, RegistryView::Default, key, name);
    if (!v || v->type != RegistryType::Dword || v->data.size() != 4) return -1;
    return static_cast<unsigned char>(v->data[0]) | static_cast<unsigned char>(v->data[1]) << 8;
  }
};

// A time display is recognised by its length and punctuation, so "00:00:0x.5y" counts as one
// although it reads as zero. A total is any display other than "00:00:00.00". For "00:03:10.00"
// the seconds are 3 * 60 + 10 = 190 and the centiseconds 19000; "01:00:00.99" drops its fraction
// in seconds but keeps it as 360099 centiseconds.
TEST(SurCodeOptions, TimeDisplaysAndAssignmentCodes) {
  struct Display {
    const char* text;
    bool display, total;
    long long seconds, centiseconds;
  } displays[] = {{"00:00:00.00", true, false, 0, 0},        {"00:03:10.00", true, true, 190, 19000},
                  {"01:00:00.99", true, true, 3600, 360099}, {"00:00:00.01", true, true, 0, 1},
                  {"00:00:0x.5y", true, true, 0, 0},         {"0:00:00.000", false, false, 0, 0},
                  {"00:00:00,00", false, false, 0, 0},       {"Encode", false, false, 0, 0},
                  {"", false, false, 0, 0}};
  for (const auto& d : displays) {
    EXPECT_EQ(is_time_display(d.text), d.display) << d.text;
    EXPECT_EQ(is_total_time(d.text), d.total) << d.text;
    EXPECT_EQ(time_display_seconds(d.text), d.seconds) << d.text;
    EXPECT_EQ(time_display_centiseconds(d.text), d.centiseconds) << d.text;
  }
  // These are the indexes of the presence array that mlp_assignment_code takes, so their order
  // matters.
  enum { L, R, SL, SR, C, LFE };
  struct Layout {
    std::vector<int> present;
    // Zero means that the combination has no assignment. Left and right are not enough when a
    // centre is added alone, and a set without the left channel has none either.
    int code;
  } layouts[] = {{{L, R}, 1},          {{L, R, LFE}, 4},          {{L, R, SL, SR}, 3},
                 {{L, R, SL, SR, LFE}, 6}, {{L, R, SL, SR, C}, 9}, {{L, R, SL, SR, C, LFE}, 17},
                 {{L, R, C}, 0},       {{C}, 0},                  {{L, C}, 0},
                 {{R, SL, SR, C, LFE}, 0}, {{}, 0}};
  for (const auto& l : layouts) {
    std::array<bool, 6> p{};
    for (int k : l.present) p[k] = true;
    EXPECT_EQ(mlp_assignment_code(p), l.code) << l.present.size() << " channels";
  }
}

TEST_F(SurCodeEncoding, StereoDtsWritesItsOptionsStartsClicksWaitsAndCleansUp) {
  // A 5.1 track before left all six channel values, and a copy is still open.
  for (int k = 1; k <= 6; ++k)
    reg().set_value(RegistryRoot::CurrentUser, RegistryView::Default, kDtsOptionsKey,
                    "WAVEFILE" + std::to_string(k), RegistryType::Sz, std::string("old\0", 4));
  // A copy that is already running must be ended before the new start, which accounts for the
  // first "end" in the expected calls.
  desktop->running = true;

  encode_with_surcode_dts(ctx, "/music/a.wav", "t");

  EXPECT_EQ(runner.texts(), std::vector<std::string>{"\"" + tools() + "eac3to.exe\" \"/music/a.wav\" \"" +
                                                     tracks("t.wavs") + "\" -down6 -resampleTo44100"});
  // Values 1 and 2 are the channels and 7 is the output. The values 3 to 6 of the earlier 5.1
  // track must be gone, or SurCode would be given channels that this track doesn't have.
  EXPECT_EQ(wavefile_values(kDtsOptionsKey),
            (std::set<std::string>{"WAVEFILE1", "WAVEFILE2", "WAVEFILE7"}));
  // The stored strings include their closing zero byte, so the expected text has one added.
  EXPECT_EQ(sz(kDtsOptionsKey, "WAVEFILE1"), tracks("t.L.wav") + '\0');
  EXPECT_EQ(sz(kDtsOptionsKey, "WAVEFILE2"), tracks("t.R.wav") + '\0');
  EXPECT_EQ(sz(kDtsOptionsKey, "WAVEFILE7"), out("DTS(CD)/t.wav") + '\0');
  EXPECT_EQ(sz(kDtsOptionsKey, "AC3FILELOCATION"), out(G("音轨/")) + '\0');
  EXPECT_EQ(sz(kDtsOptionsKey, "WAVEFILELOCATION"), out(G("音轨/")) + '\0');
  EXPECT_EQ(dword(kDtsOptionsKey, "SAMPLING RATE"), 1);
  EXPECT_EQ(dword(kDtsOptionsKey, "PAD ZEROS"), 1);
  // The DTS options have no channel assignment, and -1 shows that the value is absent.
  EXPECT_EQ(dword(kDtsOptionsKey, "CURRENTASSIGNMENT"), -1);
  EXPECT_EQ(reg().value_names(RegistryRoot::CurrentUser, RegistryView::View64, kDtsOptionsKey).size(), 0u);

  EXPECT_EQ(desktop->calls,
            (std::vector<std::string>{"end", "start " + app + " in " + folder_of(app), "click Encode", "end"}));
  EXPECT_EQ(desktop->polls(), 3);  // waited until a counting display showed the total
  // The bar follows the counting displays: nothing yet, then done.
  EXPECT_EQ(panel.progress, (std::vector<int>{0, 100}));
  EXPECT_FALSE(desktop->running);
  EXPECT_FALSE(any_channel_file());
  EXPECT_EQ(read(out("DTS(CD)/t.wav")), "encoded");
  // The count is asserted first because the next two lines index into the texts.
  ASSERT_GE(panel.texts.size(), 2u);
  EXPECT_EQ(panel.texts[0], "t" + G("：正在提取音轨数据……"));
  EXPECT_EQ(panel.texts[1], "t" + G("：正在转为DTS CD格式，请耐心等候……"));
}

// One desktop is used for all cases. Each encoding ends its program, so the next one finds nothing
// running and makes three calls instead of four.
TEST_F(SurCodeEncoding, MlpAssignmentFollowsTheChannelsExtracted) {
  desktop->title = kMlpWindowTitle;
  struct Case {
    std::vector<std::string> channels;
    long code;
    // Rates of 48000 and 96000 Hz are kept. A rate of 44100 Hz and an unknown rate, given as 0,
    // are resampled to 48000 Hz.
    long long rate;
    const char* options;
  } cases[] = {{{"L", "R"}, 1, 44100, " -down6 -resampleTo48000"},
               {{"L", "R", "LFE"}, 4, 48000, " -down6"},
               {{"L", "R", "SL", "SR"}, 3, 96000, " -down6"},
               {{"L", "R", "SL", "SR", "LFE"}, 6, 48000, " -down6"},
               {{"L", "R", "SL", "SR", "C"}, 9, 48000, " -down6"},
               {{"L", "R", "SL", "SR", "C", "LFE"}, 17, 0, " -down6 -resampleTo48000"}};
  for (const auto& c : cases) {
    channels = c.channels;
    runner.runs.clear();
    desktop->calls.clear();
    encode_with_surcode_mlp(ctx, "/music/a.flac", "t", c.rate);
    const std::string where = std::to_string(c.channels.size()) + " channels";
    EXPECT_EQ(dword(kMlpOptionsKey, "CURRENTASSIGNMENT"), c.code) << where;
    ASSERT_EQ(runner.runs.size(), 1u);
    const std::string tail = std::string(".wavs\"") + c.options;
    const std::string& line = runner.runs[0].text;
    // Only the end of the command line is compared. The min keeps the start position from wrapping
    // below zero when the line is shorter than the expected tail.
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), tail.size())), tail);
    // There is one value for each channel and one more for the output file.
    EXPECT_EQ(wavefile_values(kMlpOptionsKey).size(), c.channels.size() + 1) << where;
    for (const char* name : {"VERIFYWHILEENCODING", "LASTFILTERINDEX", "DOWNMIX", "PLAYBACKCHANNELS"})
      EXPECT_EQ(dword(kMlpOptionsKey, name), 0) << name;
    EXPECT_EQ(desktop->calls.size(), 3u) << where;  // start, click, end
    EXPECT_FALSE(any_channel_file()) << where;
    EXPECT_EQ(read(out("MLP(DVD-Audio)/t.mlp")), "encoded");
    // The output is removed so that the next case can't pass on the file of this one.
    fs::remove_file(out("MLP(DVD-Audio)/t.mlp"));
  }
}

// The extraction does run and leaves three files, but their combination has no code. The encoder
// must then stop before it writes an option or starts the program, and it must keep the extracted
// files.
TEST_F(SurCodeEncoding, MlpWithoutAnAssignmentEncodesNothingAndKeepsTheChannels) {
  desktop->title = kMlpWindowTitle;
  channels = {"L", "R", "C"};
  encode_with_surcode_mlp(ctx, "/music/a.wav", "t", 48000);
  EXPECT_EQ(dword(kMlpOptionsKey, "CURRENTASSIGNMENT"), -1);
  EXPECT_TRUE(wavefile_values(kMlpOptionsKey).empty());
  EXPECT_TRUE(desktop->calls.empty());
  for (const char* ch : {"L", "R", "C"}) EXPECT_TRUE(fs::exists(tracks(std::string("t.") + ch + ".wav"))) << ch;
  EXPECT_FALSE(fs::exists(out("MLP(DVD-Audio)/t.mlp")));
}

// Every way the application can fail to do its work ends within the bound
// of the window lookups, with the channel files gone and no output.
TEST_F(SurCodeEncoding, FailuresEndSoonWithTheCleanUpDone) {
  // The standard script is kept so that each round can put it back, and so that one case can wrap
  // it in its own.
  const auto extraction = runner.script;
  struct Case {
    const char* what;
    std::function<void()> arrange;
    // A fresh desktop isn't running, so no list begins with "end". There is also none at the close
    // when the window never appeared or has already gone, because then no window is left to end.
    std::vector<std::string> calls;
  } cases[] = {
      {"no channel files", [&] { channels.clear(); }, {}},
      {"no application", [&] { apps.path(AppKind::SurCodeCdProDts).clear(); }, {}},
      {"no window", [&] { desktop->shows_window = false; }, {"start " + app + " in " + folder_of(app)}},
      {"no Encode button", [&] { desktop->children = {"Play", "00:00:02.50", "00:00:00.00"}; },
       {"start " + app + " in " + folder_of(app), "end"}},
      {"no total", [&] { desktop->children = {"Encode", "00:00:00.00"}; },
       {"start " + app + " in " + folder_of(app), "click Encode", "end"}},
      {"window closes", [&] { desktop->closes_while_encoding = true; },
       {"start " + app + " in " + folder_of(app), "click Encode"}},
      {"stop pressed while extracting",
       [&] {
         // The stop is requested after the channel files have been written, so they exist and must
         // still be cleaned up. The extraction script is captured by value because runner.script
         // is being replaced here.
         runner.script = [this, extraction](const ToolCommand& c) {
           std::string printed = extraction(c);
           runner.request_stop();
           return printed;
         };
       },
       {}},
      {"stop pressed",
       [&] {
         // The stop comes at the first read of a counting display. With 1000 reads needed, the
         // total can't be reached first.
         desktop->on_poll = [&] { runner.request_stop(); };
         desktop->polls_to_finish = 1000;
       },
       {"start " + app + " in " + folder_of(app), "click Encode", "end"}},
  };
  // All that a case may change is reset before arrange runs, so no case depends on the one before
  // it.
  for (auto& c : cases) {
    runner.script = extraction;
    channels = {"L", "R"};
    apps.path(AppKind::SurCodeCdProDts) = app;
    runner.clear_stop();
    // The click handler of SetUp belonged to the first desktop. This one has none, so a click
    // writes no output.
    auto fresh = std::make_unique<ScriptedDesktop>();
    desktop = fresh.get();
    // The new desktop must be in place before arrange, whose lambdas change it through the desktop
    // pointer.
    platform.set_desktop(std::move(fresh));
    c.arrange();
    const auto start = std::chrono::steady_clock::now();
    encode_with_surcode_dts(ctx, "/music/a.wav", "t");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The limit is well above normal run time, and it catches a lookup or a wait that never gives
    // up.
    EXPECT_LT(seconds, 8.0) << c.what;
    EXPECT_EQ(desktop->calls, c.calls) << c.what;
    EXPECT_FALSE(any_channel_file()) << c.what;
    // A program that never shows its window cannot be told by it, and is
    // not ended.
    if (desktop->shows_window) {
      EXPECT_FALSE(desktop->running) << c.what;
    }
    EXPECT_FALSE(fs::exists(out("DTS(CD)/t.wav"))) << c.what;
  }
}

// A track counts as encoded only when a display reached the total and the
// output is whole; an encoding cut short takes the encoder's ".part" along.
TEST_F(SurCodeEncoding, OnlyAnEncodingThatReachedItsTotalCounts) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    // If set, the click leaves a ".part" file, as an encoder does before it renames its finished
    // output.
    bool leaves_part;  // the encoder had not renamed its output yet
    bool encoded;
  } cases[] = {
      {"reached the total", [] {}, false, true},
      {"total shown but the output unfinished", [] {}, true, false},
      {"window closes", [&] { desktop->closes_while_encoding = true; }, true, false},
      {"stop pressed",
       [&] {
         desktop->on_poll = [&] { runner.request_stop(); };
         desktop->polls_to_finish = 1000;
       },
       true, false},
  };
  const std::string output = out("DTS(CD)/t.wav");
  for (auto& c : cases) {
    runner.clear_stop();
    auto fresh = std::make_unique<ScriptedDesktop>();
    desktop = fresh.get();
    platform.set_desktop(std::move(fresh));
    desktop->on_click = [&] {
      fs::write_file(c.leaves_part ? output + ".part" : output, "encoded");
      // A file from an earlier run lies at the output path, so finding a file there is not enough
      // to count the track as encoded.
      if (c.leaves_part) fs::write_file(output, "from an earlier run");
    };
    c.arrange();
    EXPECT_EQ(encode_with_surcode_dts(ctx, "/music/a.wav", "t"), c.encoded) << c.what;
    // This holds in the successful case too, where no ".part" was ever written.
    EXPECT_FALSE(fs::exists(output + ".part")) << c.what;
    // Whatever is left at the output path is cleared, so that the next case doesn't start with it.
    fs::remove_file(output);
  }
}

}  // namespace
}  // namespace lum
