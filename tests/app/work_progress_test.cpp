// Long work as a user sees it, with the real console tools: the panel's bar
// and run position, the row being worked on kept in sight, and 停止 ending
// the running tool at once.
#include <QComboBox>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QDir>
#include <chrono>
#include <optional>

#include "app/music_list_view.h"
#include "core/file_ops.h"
#include "core/tool_runner.h"
#include "musiclist/music_commands.h"
#include "support/media_fixtures.h"
#include "support/tool_runner_doubles.h"
#include "window_fixture.h"

namespace lum::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the window with the real tool runner wrapped in a hook, so a test can look at the list and
// the panel at the moment a tool ends, while the button's click is still in progress.
class WorkProgress : public WindowTest {
 protected:
  void SetUp() override {
    open_window(tmp.path() + "out/");
    // The placeholder files have served start-up by now and must make way for the links.
    fs::remove_file(home() + "Encoder/eac3to.exe");
    fs::remove_file(home() + "Encoder/Tranzcode.exe");
    ASSERT_TRUE(media::link_tool_stand_ins(home() + "Encoder/")) << "tool stand-ins not built";
    // The real runner, watched: each run's end is noted.
    auto hooked = std::make_unique<doubles::HookedRunner>(real_runner);
    // The time is noted before the test's own callback runs, so slow checks in there cannot make a
    // tool look late in ending.
    hooked->after = [this](const ToolCommand& c) {
      last_run_end = Clock::now();
      if (after_run) after_run(c);
    };
    app->platform().set_runner(std::move(hooked));
    window->resize(940, 630);
    // The window must really be shown: row positions and panel visibility mean little before it is
    // laid out. At this size sixty rows are meant to need scrolling.
    window->show();
    QApplication::processEvents();
  }

  std::string music(const std::string& name) { return tmp.make_folder("music") + "/" + name; }
  void add(const std::vector<std::string>& files) {
    // Adds the files without the open dialog, so no dialog answer has to be queued for it.
    add_music_files(app->list(), window->list_view_port(), files);
  }
  void choose_format(int position) {
    auto* box = control<QComboBox>("编码_格式");
    box->setCurrentIndex(position);
    // The signal is sent by hand because setting the index from code does not raise activated.
    emit box->activated(position);
  }
  void click(const char* name) { control<QPushButton>(name)->click(); }
  QProgressBar* bar() const { return window->work_panel().bar(); }
  std::string status(int row) const { return app->list().cell(row, kColStatus); }

  // The row shows whole in the list's viewport and the panel covers none of it.
  ::testing::AssertionResult in_sight(int row) const {
    QTreeView& view = window->list_view();
    // visualRect answers in viewport coordinates, so a row scrolled off the top has a negative y.
    const QRect r = view.visualRect(view.model()->index(row, 0));
    const QRect viewport = view.viewport()->rect();
    if (r.top() < 0 || r.bottom() > viewport.bottom())
      return ::testing::AssertionFailure() << "row " << row << " outside the list at y " << r.top();
    const WorkPanel& panel = window->work_panel();
    // The panel has its own coordinates, so its corner goes through screen coordinates into those
    // of the viewport before the two areas are compared.
    const QRect band(view.viewport()->mapFromGlobal(panel.mapToGlobal(QPoint(0, 0))), panel.size());
    // The rectangle above covers just the first column; here it is widened to the whole viewport,
    // so a panel over any other column counts too.
    if (panel.isVisible() && band.intersects(QRect(viewport.left(), r.top(), viewport.width(), r.height())))
      return ::testing::AssertionFailure() << "row " << row << " under the panel";
    return ::testing::AssertionSuccess();
  }

  // A picture of the window as the screen shows it (a real X server), or
  // as the window draws itself (offscreen).
  void screenshot(const QString& name) {
    QPixmap shot = QGuiApplication::platformName() == "xcb"
                       ? window->screen()->grabWindow(window->winId())
                       : window->grab();
    shot.save(QDir::currentPath() + "/" + name);
  }

  ToolRunner real_runner;
  // Overwritten after each run, so once the click returns it holds the end of the last tool.
  Clock::time_point last_run_end;
  // Empty unless a test sets it, which is why the hook checks it before calling.
  std::function<void(const ToolCommand&)> after_run;
};

// A minute of 5.1 music at 48 kHz: AAC takes a while over it.
std::string make_minute(const std::string& path) {
  // An EXPECT is used because a fatal assertion needs a function returning void; after a failure
  // the path is still returned.
  EXPECT_TRUE(media::make_tone(path, "5.1", 48000, {"-c:a", "pcm_s16le"}, 60.0));
  return path;
}

TEST_F(WorkProgress, ALongConversionMovesTheBarAndShowsTheRunPosition) {
  add({make_minute(music("long.wav"))});

  std::vector<int> values;
  std::vector<QString> positions;
  // The values are gathered while the click below is still running, so the local vectors captured
  // by reference are alive throughout.
  QObject::connect(bar(), &QProgressBar::valueChanged, [&](int v) {
    // Changes made while the panel is hidden are left out, as the user does not see them.
    if (!window->work_panel().isVisible()) return;
    values.push_back(v);
    positions.push_back(window->work_panel().position()->text());
    // True when the bar crosses the middle: going from 48 to 52 takes the picture, going on to 55
    // does not.
    if (v >= 50 && values.size() > 1 && values[values.size() - 2] < 50) screenshot("work_panel_converting.png");
  });
  choose_format(9);  // M4A(AAC)
  // No keeps the result folder from being opened. It is queued first because the question comes up
  // inside the click.
  dialogs.message_answers.push_back(MessageAnswer::No);
  click("按钮_转换格式");

  EXPECT_EQ(status(0), G("转换成功！"));
  EXPECT_GT(fs::size_of(tmp.path() + "out/M4A/long.m4a"), 0);
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.back(), 100);
  // Whatever the panel showed while this track ran rose step by step.
  std::vector<int> rising;
  // Keeps a value only if it beats the highest so far: 0, 10, 10, 30, 20, 40 gives 10, 30, 40. At
  // least five such steps show that the bar did not simply jump to its end.
  for (int v : values)
    if (v > 0 && (rising.empty() || v > rising.back())) rising.push_back(v);
  EXPECT_GE(rising.size(), 5u) << "values seen: " << ::testing::PrintToString(values);
  for (const QString& p : positions) EXPECT_EQ(p, "1 / 1");
  EXPECT_TRUE(window->work_panel().isHidden());
}

TEST_F(WorkProgress, StopEndsTheRunningToolAtOnceAndKeepsNothingOfIt) {
  const std::string song = make_minute(music("long.wav"));
  const std::string next = music("next.wav");
  ASSERT_TRUE(media::make_tone(next, "stereo", 44100, {"-c:a", "pcm_s16le"}, 0.3));
  // A minute of six 16-bit channels at 48000 Hz is about 34.6 million bytes, so the limit here is
  // 64 MiB; 16 MiB would be too little.
  const auto original = fs::read_file(song, 1 << 26);
  add({song, next});

  std::optional<Clock::time_point> pressed;
  QObject::connect(bar(), &QProgressBar::valueChanged, [&](int v) {
    // Tests for 5 or more because the bar may skip a value. The empty optional lets the stop
    // button be pressed once only, however often the bar moves afterwards.
    if (v >= 5 && !pressed) {
      pressed = Clock::now();
      // This click happens inside the convert click, while the tool is at work, and so tests a
      // stop in the middle of a file.
      click("按钮_暂停转换");
    }
  });
  choose_format(9);  // M4A(AAC)
  dialogs.message_answers.push_back(MessageAnswer::No);
  const auto started = Clock::now();
  click("按钮_转换格式");

  ASSERT_TRUE(pressed) << "the bar never moved";
  // Measured from the press to the end of the tool, not to the return of the click, so later
  // tidying up is not counted.
  EXPECT_LT(last_run_end - *pressed, std::chrono::milliseconds(500));
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(60));
  EXPECT_EQ(status(0), G("转换失败！"));
  EXPECT_EQ(status(1), "") << "the run ends as after a stop between rows";
  // The pattern matches all files, so a half-written output would be found under whatever name it
  // had.
  EXPECT_EQ(fs::list_folder(tmp.path() + "out/M4A/", "*", fs::EntryKind::Files),
            std::vector<std::string>{})
      << "no output and no temporary file";
  EXPECT_EQ(fs::read_file(song, 1 << 26), original);
}

TEST_F(WorkProgress, InASixtyRowListTheRowBeingConvertedStaysInSight) {
  const std::string first = music("01.wav");
  ASSERT_TRUE(media::make_tone(first, "stereo", 44100, {"-c:a", "pcm_s16le"}, 0.2));
  std::vector<std::string> files{first};
  for (int i = 2; i <= 60; ++i) {
    // The zero keeps names two digits wide, "02.wav" up to "60.wav", so sorting by name equals
    // sorting by number.
    files.push_back(music((i < 10 ? "0" : "") + std::to_string(i) + ".wav"));
    ASSERT_TRUE(fs::copy_file(first, files.back()));
  }
  add(files);
  ASSERT_EQ(app->list().row_count(), 60);
  // Every sixth row and the last: the list has to move down its whole length.
  for (int row = 0; row < 60; ++row) app->list().set_checked(row, row % 6 == 3 || row == 59);

  std::vector<int> seen;
  // The hook runs while the row still shows its working status, which is how the row in progress
  // is found. If a row needs several tool runs it is checked after each but noted once.
  after_run = [&](const ToolCommand&) {
    for (int row = 0; row < 60; ++row)
      if (status(row) == G("正在转换…")) {
        EXPECT_TRUE(in_sight(row));
        if (seen.empty() || seen.back() != row) seen.push_back(row);
      }
  };
  choose_format(8);  // FLAC
  dialogs.message_answers.push_back(MessageAnswer::No);
  click("按钮_转换格式");
  // Rows 3 to 57 in steps of six make ten, and row 59 is the eleventh; the order shows that the
  // run goes from top to bottom.
  EXPECT_EQ(seen, (std::vector<int>{3, 9, 15, 21, 27, 33, 39, 45, 51, 57, 59}));
  EXPECT_EQ(status(59), G("转换成功！"));
}

TEST_F(WorkProgress, DetectionShowsItsPositionAndKeepsTheRowInSight) {
  const std::string first = music("01.wav");
  ASSERT_TRUE(media::make_tone(first, "5.1", 48000, {"-c:a", "pcm_s16le"}, 0.2));
  std::vector<std::string> files{first};
  for (int i = 2; i <= 60; ++i) {
    files.push_back(music((i < 10 ? "0" : "") + std::to_string(i) + ".wav"));
    ASSERT_TRUE(fs::copy_file(first, files.back()));
  }
  add(files);
  // Checks rows 4, 9, 14 and so on to 59, which makes twelve.
  for (int row = 0; row < 60; ++row) app->list().set_checked(row, row % 5 == 4);
  std::vector<std::string> positions;
  after_run = [&](const ToolCommand&) {
    for (int row = 0; row < 60; ++row)
      if (status(row) == G("检测音乐…")) {
        EXPECT_TRUE(in_sight(row));
        // Noted at each tool run and not merged by row, so the count of twelve below also demands
        // exactly one run per checked row.
        positions.push_back(window->work_panel().position()->text().toStdString());
        if (row == 14) screenshot("work_panel_detecting.png");
      }
  };
  click("按钮_音乐检测");
  ASSERT_EQ(positions.size(), 12u);
  EXPECT_EQ(positions.front(), "1 / 12");
  // The third checked row is row 14, and its position counts checked rows only, not its place
  // among all sixty.
  EXPECT_EQ(positions[2], "3 / 12");
  EXPECT_EQ(status(59), G("检测完成！"));
}

}  // namespace
}  // namespace lum::testing
