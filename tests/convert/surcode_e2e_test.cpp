// DTS for CD and MLP through the conversion run with the real SurCode
// stand-ins on the X server of $DISPLAY, checked with FFmpeg and Tranzcode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "convert/convert_music.h"
#include "convert/surcode_encoding.h"
#include "convert/surcode_options.h"
#include "convert_fixture.h"
#include "core/paths.h"
#include "core/tool_runner.h"
#include "support/build_tree.h"
#include "support/desktop_lock.h"
#include "support/media_fixtures.h"
#include "support/wait_for_file.h"

// Xlib after Qt: its macros (None, Bool...) would break Qt's headers.
#include <X11/Xlib.h>
namespace lum {
namespace {

using convert_test::CommandSandbox;

// The handle is closed before the return, and the last line only compares the pointer with null,
// which stays valid after the close.
bool display_reachable() {
  Display* d = XOpenDisplay(nullptr);
  if (d) XCloseDisplay(d);
  return d != nullptr;
}

// Every channel of `path` decoded by FFmpeg, as 32-bit samples in the
// layout's own order.
std::vector<std::vector<int32_t>> decode(const std::string& path, int channels) {
  // Both lossy and lossless files come out as interleaved signed 32-bit little-endian samples. A
  // 16-bit and a 24-bit source are widened the same way as their encoded copy, so the tests can
  // compare samples directly.
  QProcess p;
  p.start("ffmpeg", {"-v", "error", "-i", media::q(path), "-f", "s32le", "-c:a", "pcm_s32le", "-"});
  // When FFmpeg fails or isn't installed, the output is empty and each channel comes back as an
  // empty vector. The number of channels is still the one asked for.
  p.waitForFinished(120000);
  const QByteArray raw = p.readAllStandardOutput();
  std::vector<std::vector<int32_t>> out(static_cast<size_t>(channels));
  const auto* s = reinterpret_cast<const int32_t*>(raw.constData());
  // Integer division drops an incomplete frame at the end. With 6 channels a frame is 24 bytes, so
  // 50 bytes give 2 frames.
  const size_t frames = static_cast<size_t>(raw.size()) / 4 / static_cast<size_t>(channels);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) out[c].push_back(s[i * channels + c]);
  return out;
}

// Strength of `hz` in a channel (Goertzel over the middle of the signal).
double tone_strength(const std::vector<int32_t>& x, double hz, int rate) {
  // Only the middle half counts, so silence or delay that a codec adds at either end doesn't
  // weaken the tone. One second at 44100 Hz is measured from sample 11025 up to 33075.
  const size_t from = x.size() / 4, to = x.size() * 3 / 4;
  const double k = 2 * std::cos(2 * M_PI * hz / rate);
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < to; ++i) {
    // Dividing by 2^31 scales the sample to the range -1 to 1. The two previous states feed the
    // resonator, which grows steadily only when the input holds the frequency that k was made for.
    const double s0 = x[i] / 2147483648.0 + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // Rounding can push the power slightly below zero, so it is clamped before the root. Dividing by
  // the sample count makes lengths comparable: a sine of amplitude 0.5 gives about 0.25. An empty
  // channel gives NaN, for which the greater-than check in the tests fails.
  return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / static_cast<double>(to - from);
}

// A source of one distinct tone per channel; `tones` in the layout's order.
bool make_tones(const std::string& path, const std::string& layout, const std::vector<int>& tones,
                int rate, const QStringList& codec, double seconds = 1.0) {
  // The lavfi source takes one expression per channel, parted by "|". Tones 400 and 1000 become
  // "0.5*sin(2*PI*400*t)|0.5*sin(2*PI*1000*t)".
  QStringList exprs;
  for (int hz : tones) exprs << QString("0.5*sin(2*PI*%1*t)").arg(hz);
  QStringList args{"-f", "lavfi", "-i",
                   QString("aevalsrc=%1:c=%2:s=%3:d=%4")
                       .arg(exprs.join("|"), QString::fromStdString(layout))
                       .arg(rate)
                       .arg(seconds)};
  // FFmpeg applies options to the output that follows them, so the codec has to come before the
  // path.
  args << codec << media::q(path);
  return media::run_ffmpeg(args);
}

// Members are built in the order they are declared, and the later ones take the earlier ones:
// paths() fills config for platform, and ctx and encoder are given runner and platform. Keep that
// order when adding members.
struct SurCodeE2E : ::testing::Test, CommandSandbox {
  std::string config;
  // This also creates and stores the config folder, which SetUp later exports. It runs while
  // platform is being built, so config must be declared above platform.
  PlatformPaths paths() {
    config = tmp.make_folder("config/");
    PlatformPaths p;
    p.home = work.drive_root;
    p.registry_file = config + "lumarest/registry.sqlite";
    return p;
  }
  Platform platform{paths()};
  ToolRunner runner;
  CommandContext ctx{work, apps, command_running, list, panel, dialogs, shell, runner, ""};
  SurCodeEncoder encoder{SurCodeContext{work, apps, panel, runner, platform}};
  lum::testing::DesktopLock desktop_lock;  // held until the test has ended its stand-ins
  std::string saved_xdg;

  void SetUp() override {
    // Without a display the test is skipped, not failed. The check comes first, so nothing else is
    // set up in that case.
    if (!display_reachable()) GTEST_SKIP() << "no X server on $DISPLAY (scripts/test.sh starts Xvfb)";
    ASSERT_TRUE(media::link_tool_stand_ins(work.tools_folder())) << "build lumarest_tools";
    // The stand-ins find the registry store the XDG way, as the program does.
    if (const char* x = std::getenv("XDG_CONFIG_HOME")) saved_xdg = x;
    ::setenv("XDG_CONFIG_HOME", gbk_to_utf8(config).c_str(), 1);
    // ctx was built with an empty program folder, and the real one is filled in here.
    ctx.program_folder = program_folder();
    const std::string built = lum::testing::surcode_dir() + "/";
    apps.path(AppKind::SurCodeCdProDts) = built + "surcodedts.exe";
    apps.path(AppKind::SurCodeMlp) = built + "surcodemlp.exe";
  }
  void TearDown() override {
    if (saved_xdg.empty()) ::unsetenv("XDG_CONFIG_HOME");
    else ::setenv("XDG_CONFIG_HOME", saved_xdg.c_str(), 1);
  }
  // Only the path and the format are filled in, the format being taken from the extension. The row
  // is checked as well, since a new row joins the list through append_rows.
  void add_file(const std::string& path) {
    std::array<std::string, kMusicColumnCount> cells{};
    cells[kColPath] = path;
    cells[kColFormat] = extension_of(path);
    list.set_checked(list.append_rows({cells}), true);
  }
  // Target 1 is DTS for CD and 3 is MLP. The callback answers false each time.
  void convert(int target) {
    convert_music(ctx, target, [] { return false; }, encoder);
  }
  // The report is whatever the tool prints on standard output. If the tool doesn't start the text
  // is empty, and the find checks of the caller fail.
  std::string tranzcode_report(const std::string& path) {
    QProcess p;
    p.start(media::q(work.tools_folder() + "tranzcode.exe"), {media::q(path), "/im"});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
  }
  bool no_channel_files(const std::string& title) {
    for (const char* ch : {"L", "R", "SL", "SR", "C", "LFE"})
      if (fs::exists(out(G("音轨/")) + title + "." + ch + ".wav")) return false;
    return true;
  }
};

// Both files go through one conversion run. The tones follow FFmpeg's order (L, R, C, LFE, SL,
// SR), which differs from the order of the channel files, so a swapped speaker shows up as the
// wrong tone. The LFE gets 80 Hz because that channel carries only low frequencies.
TEST_F(SurCodeE2E, DtsForCdKeepsEachToneOnItsSpeakerAndIsThenInForm) {
  struct Case {
    const char* title;
    const char* layout;
    std::vector<int> tones;  // FFmpeg order of the layout
    int channels;
    const char* tranzcode_channels;
  } cases[] = {
      {"surround", "5.1(side)", {300, 500, 700, 80, 900, 1100}, 6, "5.1"},
      {"two", "stereo", {400, 1000}, 2, "2.0"},
  };
  for (const auto& c : cases)
    ASSERT_TRUE(make_tones(music + c.title + ".wav", c.layout, c.tones, 48000, {"-c:a", "pcm_s16le"}));
  for (const auto& c : cases) add_file(music + c.title + ".wav");
  convert(1);

  for (const auto& c : cases) {
    const std::string output = out("DTS(CD)/") + c.title + ".wav";
    // c is a reference into cases, so the pointer difference is its index. It equals the row
    // number because the files were added in the same order.
    EXPECT_EQ(list.cell(&c - cases, kColStatus), G("转换成功！")) << c.title;
    EXPECT_EQ(media::stream_summary(output), "dtsx44100x" + std::to_string(c.channels)) << c.title;
    const std::string report = tranzcode_report(output);
    EXPECT_NE(report.find("DTS"), std::string::npos) << report;
    EXPECT_NE(report.find(c.tranzcode_channels), std::string::npos) << report;
    auto decoded = decode(output, c.channels);
    ASSERT_EQ(decoded.size(), static_cast<size_t>(c.channels));
    for (int ch = 0; ch < c.channels; ++ch) {
      // Each speaker carries its own tone far above any other's.
      const double own = tone_strength(decoded[ch], c.tones[ch], 44100);
      for (size_t other = 0; other < c.tones.size(); ++other) {
        if (static_cast<int>(other) == ch) continue;
        // The codec is lossy, so other tones may leak in a little. A factor of 5 allows for that
        // and still catches swapped or mixed channels.
        EXPECT_GT(own, 5 * tone_strength(decoded[ch], c.tones[other], 44100))
            << c.title << " channel " << ch << " against tone " << c.tones[other];
      }
    }
    EXPECT_TRUE(no_channel_files(c.title)) << c.title;
  }
  EXPECT_EQ(platform.desktop().find_window_by_title(kDtsWindowTitle), 0u);

  // Such a file converted again is already DTS for CD: it is copied.
  const std::string again = music + "again.wav";
  ASSERT_TRUE(fs::copy_file(out("DTS(CD)/surround.wav"), again));
  // The list is emptied so that the second run handles only the new file.
  list.clear();
  add_file(again);
  convert(1);
  EXPECT_EQ(read(out("DTS(CD)/again.wav")), read(again));
}

// Each layout takes the first tones of one shared list, in 16 or 24 bits, and all files are
// converted in one run. The checks then cover the code in the stream header, the exact samples,
// the padding at the end and the clean-up.
TEST_F(SurCodeE2E, MlpIsLosslessWithTheAssignmentOfEachLayout) {
  struct Case {
    const char* title;
    const char* layout;
    int channels;
    int code;
    const char* codec;
  } cases[] = {
      {"stereo", "stereo", 2, 1, "pcm_s16le"},
      {"two_one", "2.1", 3, 4, "pcm_s24le"},
      {"quad", "quad", 4, 3, "pcm_s16le"},
      {"four_one", "FL+FR+LFE+BL+BR", 5, 6, "pcm_s16le"},
      {"five", "5.0", 5, 9, "pcm_s24le"},
      {"six", "5.1", 6, 17, "pcm_s16le"},
  };
  std::vector<int> tones{300, 500, 700, 80, 900, 1100};
  for (const auto& c : cases) {
    ASSERT_TRUE(make_tones(music + c.title + ".wav", c.layout,
                           std::vector<int>(tones.begin(), tones.begin() + c.channels), 48000,
                           {"-c:a", c.codec}, 0.5))
        << c.title;
    add_file(music + c.title + ".wav");
  }
  convert(3);

  for (const auto& c : cases) {
    const std::string output = out("MLP(DVD-Audio)/") + c.title + ".mlp";
    EXPECT_EQ(list.cell(&c - cases, kColStatus), G("转换成功！")) << c.title;
    const std::string mlp = read(output);
    // This guards the fixed offsets read below, the last of which is byte 11.
    ASSERT_GT(mlp.size(), 32u) << c.title;
    // The first access unit opens with a major sync naming the assignment.
    EXPECT_EQ(mlp.substr(4, 4), "\xF8\x72\x6F\xBB") << c.title;
    // The low five bits of this byte hold the assignment. For 5.1 they must give 17, which is
    // 0x11.
    EXPECT_EQ(static_cast<unsigned char>(mlp[11]) & 0x1F, c.code) << c.title;
    auto source = decode(music + c.title + ".wav", c.channels);
    auto decoded = decode(output, c.channels);
    ASSERT_EQ(decoded.size(), source.size());
    for (int ch = 0; ch < c.channels; ++ch) {
      // std::equal is given no end for the decoded samples, so a shorter channel has to stop the
      // test here or it would be read past its end.
      ASSERT_GE(decoded[ch].size(), source[ch].size()) << c.title;
      EXPECT_TRUE(std::equal(source[ch].begin(), source[ch].end(), decoded[ch].begin()))
          << c.title << " channel " << ch;
      // Only the silence that fills the last access unit follows.
      EXPECT_LT(decoded[ch].size() - source[ch].size(), 160u) << c.title;
      for (size_t i = source[ch].size(); i < decoded[ch].size(); ++i)
        ASSERT_EQ(decoded[ch][i], 0) << c.title;
    }
    EXPECT_TRUE(no_channel_files(c.title)) << c.title;
  }
}

// Left, centre and right together have no assignment code, so the track must fail before SurCode
// is used. The extracted channel files stay on disk, unlike after a successful encoding.
TEST_F(SurCodeE2E, MlpOfLeftCentreRightIsNotAttemptedAndKeepsItsChannels) {
  ASSERT_TRUE(make_tones(music + "lcr.wav", "3.0", {300, 500, 700}, 48000, {"-c:a", "pcm_s16le"}, 0.3));
  add_file(music + "lcr.wav");
  convert(3);
  EXPECT_EQ(list.cell(0, kColStatus), G("转换失败！"));
  EXPECT_FALSE(fs::exists(out("MLP(DVD-Audio)/lcr.mlp")));
  for (const char* ch : {"L", "R", "C"})
    EXPECT_TRUE(fs::exists(out(G("音轨/")) + "lcr." + ch + ".wav")) << ch;
  EXPECT_EQ(platform.desktop().find_window_by_title(kMlpWindowTitle), 0u);
}

}  // namespace
}  // namespace lum
