// The SurCode stand-ins: their bit-level pieces, and the programs themselves
// on the X server of $DISPLAY, driven through their windows as the program
// drives them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "core/encoding.h"
#include "platform/registry_store.h"
#include "platform/x11_desktop_apps.h"
#include "support/build_tree.h"
#include "surcode/common/dts_cd_stream.h"
#include "surcode/common/mlp_stream.h"
#include "support/desktop_lock.h"
#include "tool_harness.h"

// Xlib after Qt: its macros (None, Bool...) would break Qt's headers.
#include <X11/Xlib.h>
namespace {

using namespace toolstest;
using lum::IDesktopApps;

TEST(SurCodeStandIn, FourteenBitWordsCarryEveryBitSignExtended) {
  const std::vector<uint8_t> sync{0x7F, 0xFE, 0x80, 0x01, 0xFC, 0x3C};
  // The 48 input bits are cut into 14-bit groups, highest bit first, and stored low byte first.
  // The first group, 0x1FFF, gives FF 1F. The second, 0x2800, has bit 13 set, so its top two bits
  // are filled to make 0xE800, stored as 00 E8. The last six bits, 111100, are moved to the top of
  // their word as 0x3C00 and extended to 0xFC00.
  EXPECT_EQ(lumt::surcode::pack_14bit_words(sync.data(), sync.size()),
            (std::vector<uint8_t>{0xFF, 0x1F, 0x00, 0xE8, 0xF0, 0x07, 0x00, 0xFC}));

  // The fixed seed gives the same frame on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<uint8_t> frame(lumt::surcode::kDtsCdFrameBytes);
  for (auto& b : frame) b = static_cast<uint8_t>(random());
  auto words = lumt::surcode::pack_14bit_words(frame.data(), frame.size());
  // An assertion rather than an expectation, because the loop below reads the words in pairs of
  // bytes.
  ASSERT_EQ(words.size(), static_cast<size_t>(lumt::surcode::kDtsCdSlotBytes));
  std::vector<uint8_t> back;
  uint32_t acc = 0;
  int have = 0;
  for (size_t i = 0; i < words.size(); i += 2) {
    const uint16_t w = static_cast<uint16_t>(words[i] | words[i + 1] << 8);
    ASSERT_EQ(w >> 14, (w & 0x2000) ? 3 : 0) << "word " << i / 2 << " is not sign-extended";
    // Fewer than eight bits are left over from the word before, so at most 22 pending bits sit in
    // the 32-bit accumulator. Older bits stay above them and are cut off by the cast to a byte.
    acc = (acc << 14) | (w & 0x3FFF);
    have += 14;
    while (have >= 8) {
      have -= 8;
      back.push_back(static_cast<uint8_t>(acc >> have));
    }
  }
  // Bits still pending after the last word never reach `back`, so padding at the end of the slot
  // does not disturb the comparison.
  EXPECT_EQ(back, frame);
}

TEST(SurCodeStandIn, MajorSyncRewriteRefusesWhatItDoesNotKnow) {
  std::vector<uint8_t> not_mlp(28, 0);
  EXPECT_FALSE(lumt::surcode::set_major_sync_assignment(not_mlp.data(), 17));
  // These four bytes are the MLP major sync word, so this buffer gets past a test of the sync
  // alone and has to be refused for what follows it.
  std::vector<uint8_t> bad_check{0xF8, 0x72, 0x6F, 0xBB};
  bad_check.resize(28, 0x55);
  EXPECT_FALSE(lumt::surcode::set_major_sync_assignment(bad_check.data(), 17));
  for (int code : {0, 2, 12, 18})
    EXPECT_FALSE(lumt::surcode::is_supported_assignment(code)) << code;
  for (int code : {1, 3, 4, 6, 9, 17}) EXPECT_TRUE(lumt::surcode::is_supported_assignment(code)) << code;
}

// One stand-in started with options written into a registry store of the
// test's own, found and clicked through its window.
struct StandInRun : ::testing::Test {
  // Declared first, so it is constructed before the other members and destroyed after them.
  lum::testing::DesktopLock desktop_lock;
  TempDir dir;
  std::string saved_xdg;
  lum::X11DesktopApps desktop;
  // Zero means no window: start() searches only while this is zero, and TearDown() ends a program
  // only when it is not.
  IDesktopApps::Window main = 0;

  void SetUp() override {
    // The connection serves only to find out whether a display answers, and is closed again at
    // once.
    Display* d = XOpenDisplay(nullptr);
    if (!d) GTEST_SKIP() << "no X server on $DISPLAY (scripts/test.sh starts Xvfb)";
    XCloseDisplay(d);
    if (const char* x = std::getenv("XDG_CONFIG_HOME")) saved_xdg = x;
    ::setenv("XDG_CONFIG_HOME", dir.path("config").c_str(), 1);
  }
  void TearDown() override {
    if (main) desktop.end_window_owner(main);
    if (saved_xdg.empty()) ::unsetenv("XDG_CONFIG_HOME");
    else ::setenv("XDG_CONFIG_HOME", saved_xdg.c_str(), 1);
  }
  // Entry k of `channels` becomes WAVEFILE(k+1), and WAVEFILE7 names the output. With {l, r} the
  // key holds WAVEFILE1, WAVEFILE2 and WAVEFILE7. An empty entry writes no value, and a negative
  // `assignment` leaves CURRENTASSIGNMENT out.
  void options(const char* key, const std::vector<std::string>& channels, const std::string& output,
               int assignment = -1) {
    lum::RegistryStore store(dir.path("config/lumarest/registry.sqlite"));
    const auto root = lum::RegistryRoot::CurrentUser;
    const auto view = lum::RegistryView::Default;
    // Without this, channels of an earlier case would still be there when a later case names fewer
    // of them.
    store.delete_key(root, view, key);
    for (size_t k = 0; k < channels.size(); ++k)
      if (!channels[k].empty())
        store.set_value(root, view, key, "WAVEFILE" + std::to_string(k + 1), lum::RegistryType::Sz,
                        channels[k] + '\0');
    store.set_value(root, view, key, "WAVEFILE7", lum::RegistryType::Sz, output + '\0');
    if (assignment >= 0)
      store.set_value(root, view, key, "CURRENTASSIGNMENT", lum::RegistryType::Dword,
                      lum::dword_bytes(static_cast<uint32_t>(assignment)));
  }
  // Starts the stand-in and waits for its window.
  void start(const char* exe, const char* title) {
    ASSERT_TRUE(desktop.start_program(lum::testing::surcode_dir() + "/" + exe, dir.dir()));
    // Up to 100 rounds of 50 ms, about five seconds. A window left in `main` would skip the
    // search, so a test that starts a second program has to zero it first.
    for (int i = 0; i < 100 && !main; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      main = desktop.find_window_by_title(title);
    }
    // A fatal assertion leaves only start(), not the test that called it.
    ASSERT_NE(main, 0u) << "no window " << title;
  }
  // The list is fetched anew on each call, so polling through part() or status() sees the texts as
  // they change.
  std::vector<IDesktopApps::Child> parts() { return desktop.list_child_windows(main); }
  // Needs the exact text and takes the first match; zero means no such part.
  IDesktopApps::Window part(const std::string& text) {
    for (const auto& c : parts())
      if (c.text == text) return c.window;
    return 0;
  }
  // Relies on the status line being the last child in the list; a window without children gives an
  // empty text.
  std::string status() { return parts().empty() ? "" : parts().back().text; }
  // Waits until `done` holds of the window's parts.
  bool wait_until(const std::function<bool()>& done, int seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The condition is tested before each sleep, so one that already holds returns without delay.
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

constexpr const char* kDtsKey = "Software\\Minnetonka Audio Software\\Surcode CD Pro DTS\\OPTIONS";

TEST_F(StandInRun, BadInputsShowAMessageAndWriteNothing) {
  const std::string l = dir.path("t.L.wav"), r = dir.path("t.R.wav");
  make_tone_file(l, "mono", 44100, 0.3, {"-c:a", "pcm_s16le"});
  make_tone_file(r, "mono", 44100, 0.3, {"-c:a", "pcm_s16le"});
  const std::string r48 = dir.path("t.R48.wav"), r_long = dir.path("t.Rlong.wav");
  make_tone_file(r48, "mono", 48000, 0.3, {"-c:a", "pcm_s16le"});
  make_tone_file(r_long, "mono", 44100, 0.6, {"-c:a", "pcm_s16le"});
  // Used below as if it were a folder, so that a path running through it cannot be created.
  write_file(dir.path("plain"), "a file, not a folder");
  struct Case {
    const char* what;
    std::vector<std::string> channels;
    std::string output;
    // Only a piece of the status text, looked for as a substring.
    const char* message;
  } cases[] = {
      {"missing channel file", {l, dir.path("gone.wav")}, dir.path("out.wav"), "cannot read channel R"},
      {"different rates", {l, r48}, dir.path("out.wav"), "different sample rates"},
      {"different lengths", {l, r_long}, dir.path("out.wav"), "different lengths"},
      {"output folder missing", {l, r}, dir.path("nowhere/out.wav"), "cannot write the output"},
      {"output folder is a file", {l, r}, dir.path("plain/out.wav"), "cannot write the output"},
      {"no channels", {}, dir.path("out.wav"), "no channel file"},
  };
  for (const auto& c : cases) {
    // The options are written before the program starts, so they are in the store whenever it
    // reads them.
    options(kDtsKey, c.channels, c.output);
    main = 0;
    start("surcodedts.exe", "DTS Encoder");
    // When there is no such button nothing is clicked, and the wait below then reports the case as
    // failed.
    if (IDesktopApps::Window encode = part("Encode")) desktop.click_button(encode);
    EXPECT_TRUE(wait_until([&] { return status().find(c.message) != std::string::npos; }, 10))
        << c.what << ": " << status();
    EXPECT_FALSE(file_exists(c.output)) << c.what;
    // The unfinished output under its `.part` name must not be left behind either.
    EXPECT_FALSE(file_exists(c.output + ".part")) << c.what;
    desktop.end_window_owner(main);
  }
  // The last program has already been ended in the loop, so TearDown() is kept from ending its
  // window again.
  main = 0;
}

TEST_F(StandInRun, EndedWhileEncodingLeavesNoOutput) {
  // Two minutes per speaker, as the extraction leaves them.
  std::vector<std::string> channels;
  // The long inputs keep the encoder busy long enough to be interrupted in the middle.
  for (int k = 0; k < 6; ++k) {
    channels.push_back(dir.path("long." + std::to_string(k) + ".wav"));
    ffmpeg({"-f", "lavfi", "-i", "sine=frequency=" + std::to_string(200 + 100 * k) + ":duration=120",
            "-ar", "44100", "-c:a", "pcm_s16le", channels.back()});
  }
  const std::string output = dir.path("long.dts.wav");
  // The first round asks the window's owner to end, the second kills its process.
  for (bool forced : {false, true}) {
    options(kDtsKey, channels, output);
    main = 0;
    start("surcodedts.exe", "DTS Encoder");
    desktop.click_button(part("Encode"));
    // Under way: the first display has left zero.
    ASSERT_TRUE(wait_until([&] {
      // The size check comes first because the window may have fewer than three parts while it is
      // being read.
      auto p = parts();
      return p.size() > 2 && p[2].text != "00:00:00.00";
    })) << status();
    if (forced) {
      ::kill(static_cast<pid_t>(desktop.window_pid(main)), SIGKILL);
    } else {
      // Only this way out gives the program a chance to clean up, so only here must the `.part`
      // file be gone. SIGKILL cannot be caught, and the forced round checks the final name alone.
      EXPECT_TRUE(desktop.end_window_owner(main));
      EXPECT_FALSE(file_exists(output + ".part"));
    }
    // An empty title is taken as the sign that the window has gone; the output is looked for only
    // after that.
    EXPECT_TRUE(wait_until([&] { return desktop.window_text_of(main).empty(); }, 10));
    EXPECT_FALSE(file_exists(output)) << (forced ? "killed" : "ended");
    main = 0;
  }
}

}  // namespace
