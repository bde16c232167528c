/*
 * Exercises the main window end to end: its controls, captions and layout, adding and dropping
 * music, ordering rows, and the commands behind the buttons and the toolbar. Files are created in
 * a temporary folder and the scripted dialogs are given their answers before the button that asks
 * for them is pressed. Results are read mostly from the application's list, and in places from the
 * view's model, which has to show the same rows. The shell double records what would be opened.
 * Buttons are found by object name but toolbar actions by position, so the toolbar's order matters
 * to several tests.
 */
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "app/disc_window.h"
#include "app/home_browser.h"
#include "app/music_list_view.h"
#include "app/window_fixture.h"
#include "core/encoding.h"
#include "core/file_ops.h"

namespace lum::testing {
namespace {

using Names = std::vector<std::string>;

// The window, list, dialogs, shell and temporary folder come from WindowTest; only shortcuts for
// pressing buttons and adding files are added here.
class MainWindowTest : public WindowTest {
 protected:
  // The output folder lies inside the temporary folder, so a test that changes the setting starts
  // from a known value.
  void SetUp() override { open_window(tmp.path() + "out/"); }

  QPushButton* button(const char* name) const { return control<QPushButton>(name); }
  // click() acts like a user's press and does nothing on a disabled button. The ASSERT ends this
  // helper only, so the test itself continues after a missing button.
  void press(const char* name) const {
    QPushButton* b = button(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  // Reads the application's list rather than the view, so the strings are the stored ones and not
  // the displayed ones.
  std::vector<std::string> column(int col) const {
    std::vector<std::string> out;
    for (int r = 0; r < app->list().row_count(); ++r) out.push_back(app->list().cell(r, col));
    return out;
  }
  // Writes prefix0.wav, prefix1.wav and so on, and returns their paths in that order. The content
  // is a single letter and not audio, which is enough for adding rows.
  std::vector<std::string> music(int count, const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(tmp.write(prefix + std::to_string(i) + ".wav", "x"));
    return out;
  }
  // The answer is queued first because the dialog asks for it during the click.
  void add_through_dialog(const std::vector<std::string>& files) {
    dialogs.open_answers.push_back(files);
    press("按钮_添加文件");
  }
};

TEST_F(MainWindowTest, HasEveryControlWithItsCaption) {
  EXPECT_EQ(window->windowTitle(), "Lumarest 1.0");
  const std::pair<const char*, const char*> labels[] = {
      {"标签1", "输出格式"},
      {"标签3", "WAV格式：制作DTS-CD光碟专用的DTSWAV格式，需安装SurCode CD DTS Encoder编码器！"},
  };
  for (auto [name, caption] : labels) {
    ASSERT_NE(control<QLabel>(name), nullptr) << name;
    EXPECT_EQ(control<QLabel>(name)->text(), QString::fromUtf8(caption));
  }
  EXPECT_EQ(control<QGroupBox>("设置框")->title(), QString::fromUtf8("转换设置："));
  EXPECT_EQ(control<QCheckBox>("编码_替换原文件")->text(), QString::fromUtf8("替换已有文件"));
  // These are different kinds of objects, so they are looked up as plain QObject and only their
  // presence is checked.
  for (const char* name : {"工具条", "浏览器", "文件表", "说明标签", "工作提示框", "工作图片",
                           "工作标签", "操作框", "状态条", "拖放对象"})
    EXPECT_NE(window->findChild<QObject*>(QString::fromUtf8(name)), nullptr) << name;
  EXPECT_TRUE(control<QFrame>("工作提示框")->isHidden());

  QStringList items;
  for (int i = 0; i < control<QComboBox>("编码_格式")->count(); ++i)
    items << control<QComboBox>("编码_格式")->itemText(i);
  // The order matters as well as the names: the format is chosen by position, as when FormatChoice
  // takes 0, 3 and 8.
  EXPECT_EQ(items.join(","), "DTS(CD),DTS(DVD),MLP(DVD-Audio),WAV(CD),WAV(DVD),AC3,APE,MP3,FLAC,"
                             "M4A(AAC),PCM");

  // The buttons are 70 wide and start every 80 pixels from 20, so the last one ends at 890, inside
  // the 910 wide frame that holds them.
  const std::tuple<const char*, const char*, int> buttons[] = {
      {"按钮_添加文件", "添加文件", 20},  {"按钮_添加目录", "添加目录", 100},
      {"按钮_全选", "全选", 180},         {"按钮_反选", "反选", 260},
      {"按钮_清空", "清空", 340},         {"按钮_暂停转换", "停止", 420},
      {"按钮_整理名称", "整理名称", 500}, {"按钮_音乐检测", "音乐检测", 580},
      {"按钮_提取音轨", "提取音轨", 660}, {"按钮_转换格式", "转换格式", 740},
      {"按钮_制作光盘", "制作光盘", 820},
  };
  for (auto [name, caption, x] : buttons) {
    QPushButton* b = button(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text(), QString::fromUtf8(caption));
    EXPECT_EQ(b->geometry(), QRect(x, 8, 70, 30)) << name;
    EXPECT_EQ(b->parentWidget()->objectName(), QString::fromUtf8("操作框"));
  }
}

TEST_F(MainWindowTest, ToolbarHasElevenButtonsWithCaptionsAndTooltips) {
  // A null tooltip means that the tooltip is not checked for that button. Other tests trigger
  // these actions by their index here, such as 2 for making a disc and 5 for the settings.
  const std::pair<const char*, const char*> expected[] = {
      {"  整理名称 ", "整理曲目名称"}, {"转换格式", "转换音乐格式"},
      {"制作光盘", "一键制作音乐光盘"}, {"音乐检测", "检测音乐文件信息数据"},
      {"提取音轨", "提取音乐文件音轨数据"}, {"系统设置", nullptr},
      {"光盘下载", "下载音乐光盘"}, {"软件升级", nullptr},
      {"软件帮助", "软件帮助"}, {"官方网站", "访问Lumarest网站"},
      {"退出软件", "退出软件"},
  };
  auto actions = window->toolbar().actions();
  // Ends the test on a wrong count, before the loop indexes actions by position.
  ASSERT_EQ(actions.size(), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(actions[i]->text(), QString::fromUtf8(expected[i].first)) << i;
    EXPECT_FALSE(actions[i]->icon().isNull()) << i;
    if (expected[i].second) {
      EXPECT_EQ(actions[i]->toolTip(), QString::fromUtf8(expected[i].second));
    }
  }
  EXPECT_EQ(window->toolbar().geometry(), QRect(8, 8, 720, 58));
}

TEST_F(MainWindowTest, ListHasTenColumnsWithHeadersAndWidths) {
  const std::pair<const char*, int> columns[] = {
      {"编号", 60},       {"文件名称", 220},   {" 工作状态 ", 90},  {"大小(M)", 60},
      {" 格式 ", 60},     {"声道", 50},        {"播放时间", 70},    {"比特(bits)", 75},
      {"码率(kbps)", 75}, {"采样率(kHz)", 80},
  };
  auto& view = window->list_view();
  ASSERT_EQ(view.model()->columnCount(), 10);
  for (int c = 0; c < 10; ++c) {
    EXPECT_EQ(view.model()->headerData(c, Qt::Horizontal).toString(),
              QString::fromUtf8(columns[c].first));
    EXPECT_EQ(view.columnWidth(c), columns[c].second) << c;
  }
}

TEST_F(MainWindowTest, LayoutFollowsTheWindowSize) {
  window->show();
  window->resize(940, 630);
  QApplication::processEvents();
  auto geo = [&](const char* name) { return control<QWidget>(name)->geometry(); };
  // The status bar's height depends on the style, so its top is measured and the frames above it
  // are computed from that.
  const int bar_top = geo("状态条").top();
  // QRect::bottom() is the last row inside, so a window 630 high ends at 629.
  EXPECT_EQ(geo("状态条").bottom(), 629);

  const QRect ops = geo("操作框"), settings = geo("设置框"), browser = geo("浏览器"),
              list = geo("文件表"), panel = geo("工作提示框"), intro = geo("说明标签");
  // The frames stack upward from the status bar with gaps of 5, and the list takes what is left
  // between the browser and the settings frame.
  EXPECT_EQ(ops, QRect(15, bar_top - 46 - 5, 910, 46));
  EXPECT_EQ(settings, QRect(15, ops.top() - 60 - 5, 910, 60));
  EXPECT_EQ(browser, QRect(1, 58, 938, 90));
  EXPECT_EQ(list, QRect(5, 148, 930, settings.top() - 148 - 5));
  // The panel is 52 high and centred on the list, hence half of 52 is taken off. A list 300 high
  // gives 148 + 150 - 26 = 272.
  EXPECT_EQ(panel, QRect(5, int(148 + list.height() / 2.0 - 26), 930, 52));
  // In the panel: text, then the run position, then the bar at the right.
  const QRect text = geo("工作标签"), position = geo("工作位置"), progress = geo("工作进度");
  EXPECT_EQ(text.left(), 49);
  EXPECT_LT(text.right(), position.left());
  EXPECT_LT(position.right(), progress.left());
  EXPECT_EQ(progress.right(), 930 - 9);
  EXPECT_EQ(intro, QRect(25, 178, 890, list.height() - 60));

  // Wider by 200 and higher by 70. The list, browser and panel stretch, while the two frames keep
  // their 910 and stay centred: (1140 - 910) / 2 = 115, which is 100 more than before.
  window->resize(1140, 700);
  QApplication::processEvents();
  EXPECT_EQ(geo("文件表").width(), list.width() + 200);
  EXPECT_EQ(geo("浏览器").width(), browser.width() + 200);
  EXPECT_EQ(geo("工作提示框").width(), panel.width() + 200);
  EXPECT_EQ(geo("工作标签").width(), text.width() + 200);
  EXPECT_EQ(geo("操作框").left(), ops.left() + 100);
  EXPECT_EQ(geo("设置框").left(), settings.left() + 100);
  EXPECT_EQ(geo("操作框").top(), ops.top() + 70);
  EXPECT_EQ(geo("文件表").height(), list.height() + 70);
  EXPECT_EQ(geo("说明标签").width(), intro.width() + 200);

  // (941 - 910) / 2 is 15.5 and has to give 15.
  window->resize(941, 631);  // halves are cut toward zero
  QApplication::processEvents();
  EXPECT_EQ(geo("操作框").left(), 15);
  const QRect odd_list = geo("文件表");
  EXPECT_EQ(geo("工作提示框").top(), int(odd_list.top() + odd_list.height() / 2.0 - 26));
}

TEST_F(MainWindowTest, ShrunkAsFarAsItGoesEveryControlStaysInside) {
  window->show();
  window->resize(700, 450);
  QApplication::processEvents();
  // A minimum size may hold the window above what was asked for, so only a lower bound is checked
  // and the real size is used below.
  EXPECT_GE(window->width(), 700);
  EXPECT_GE(window->height(), 450);
  const QRect inside = window->rect();
  const QList<QWidget*> controls = window->findChildren<QWidget*>();
  for (QWidget* w : controls) {
    // Hidden widgets have no place to check, and a separate window such as a combo box's pop-up is
    // not bound to the main window's area.
    if (!w->isVisible() || w->isWindow()) continue;
    // Limited to the controls a user operates; plain frames and labels are passed over.
    if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QComboBox*>(w) &&
        !qobject_cast<QCheckBox*>(w) && !qobject_cast<QToolBar*>(w))
      continue;
    // geometry() is relative to the parent, so nested controls are mapped to the window before the
    // comparison.
    const QRect at(w->mapTo(window.get(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(inside.contains(at)) << w->objectName().toStdString() << " at "
                                     << at.x() << "," << at.y();
  }
  // Above the smallest size the layout is as it always was.
  window->resize(940, 630);
  QApplication::processEvents();
  EXPECT_EQ(control<QWidget>("操作框")->geometry().left(), 15);
}

TEST_F(MainWindowTest, AddFilesNumbersAcrossAddsAndRestartsAfterClear) {
  add_through_dialog(music(5, "a"));
  auto& opened = dialogs.open_dialogs.at(0);
  EXPECT_EQ(opened.title, G("添加音乐文件："));
  EXPECT_EQ(opened.start_folder, home());
  EXPECT_TRUE(control<QLabel>("说明标签")->isHidden());

  // Unchecked between the two adds to show that a later add checks the earlier rows again as well
  // as the new ones.
  app->list().set_checked(2, false);
  add_through_dialog(music(3, "b"));
  EXPECT_EQ(column(kColNumber), (Names{"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_TRUE(app->list().is_checked(2));
  EXPECT_EQ(window->list_view().model()->rowCount(), 8);
  // Asks the view's model for the last new row, so the check mark on display is tested and not
  // only the list's own flag.
  EXPECT_EQ(window->list_view().model()->index(7, 0).data(Qt::CheckStateRole).toInt(),
            Qt::Checked);

  press("按钮_清空");
  EXPECT_EQ(window->list_view().model()->rowCount(), 0);
  // Numbering starts at 1 again after clearing, where the second add above went on from 5 to 6.
  add_through_dialog(music(1, "c"));
  EXPECT_EQ(column(kColNumber), (Names{"1"}));
  EXPECT_TRUE(control<QLabel>("说明标签")->isHidden());
}

TEST_F(MainWindowTest, SizesShowInMebibytes) {
  // 1572864 / 1048576 is 1.5. The second file is exactly one mebibyte and shows as 1, without a
  // trailing .0.
  add_through_dialog({tmp.write("a.wav", std::string(1572864, 'x')),
                      tmp.write("b.wav", std::string(1048576, 'x'))});
  EXPECT_EQ(column(kColSize), (Names{"1.5", "1"}));
  EXPECT_EQ(window->list_view().model()->index(0, kColSize).data().toString(), "1.5");
}

TEST_F(MainWindowTest, EveryCellShowsOnOneLineWhateverItHolds) {
  window->show();
  add_through_dialog(music(2, "a"));
  auto& view = window->list_view();
  QApplication::processEvents();
  const int height = view.visualRect(view.model()->index(1, 0)).height();
  struct Case {
    const char* held;
    const char* shown;
  };
  // A CR LF pair becomes one space and so does a lone CR or LF. Neighbouring breaks are not
  // merged: two pairs give two spaces.
  const Case cases[] = {{"input not found\r\nsecond", "input not found second"},
                        {"a\nb\rc", "a b c"},
                        {"\r\n\r\n", "  "}};
  for (const auto& c : cases) {
    app->list().set_cell(0, kColFormat, c.held);
    QApplication::processEvents();
    EXPECT_EQ(view.model()->index(0, kColFormat).data().toString(), c.shown) << c.held;
    EXPECT_EQ(app->list().cell(0, kColFormat), c.held);  // the text itself is kept
    EXPECT_EQ(view.visualRect(view.model()->index(1, 0)).height(), height) << c.held;
  }
}

TEST_F(MainWindowTest, PathColumnIsFittedToItsLongestText) {
  const int before = window->list_view().columnWidth(kColPath);
  // The name is 120 letters long so that its path exceeds the column's starting width in any usual
  // font.
  add_through_dialog({tmp.write(std::string(120, 'n') + ".wav", "x")});
  EXPECT_GT(window->list_view().columnWidth(kColPath), before);
}

TEST_F(MainWindowTest, DropOnTheListKeepsMusicByTheSubstringRule) {
  const std::string song = tmp.write("song.WAV", "x"), notes = tmp.write("notes.txt", "x"),
                    cover = tmp.write("cover.jpg", "x"), m2 = tmp.write("x.m2", "x");
  // The events only point to the mime data and do not own it, so it has to live until the drop is
  // handled and is deleted here afterwards.
  auto drop = [&](const std::vector<std::string>& paths) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const auto& p : paths) urls << QUrl::fromLocalFile(to_qstring(p));
    mime->setUrls(urls);
    // A scroll area receives drags on its viewport, so the events are sent there and not to the
    // view.
    QWidget* viewport = window->list_view().viewport();
    // As the desktop delivers it: the drag enters, then the drop.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    // The drag is accepted even when it holds no music; the files are filtered at the drop.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
    delete mime;
  };
  tmp.make_folder("albums");
  drop({notes, cover, tmp.path() + "albums/"});  // a folder without a dot, sent with its "/"
  EXPECT_EQ(app->list().row_count(), 0);
  // A drop that adds nothing leaves the introduction over the empty list.
  EXPECT_FALSE(control<QLabel>("说明标签")->isHidden());

  drop({song, notes, cover, m2});
  // Kept in the order dropped. The upper-case extension counts as music too, and its format is
  // stored in lower case.
  EXPECT_EQ(column(kColPath), (Names{song, m2}));
  EXPECT_EQ(column(kColFormat), (Names{"wav", "m2"}));
}

TEST_F(MainWindowTest, DroppedNamesThatAreNotUtf8ArriveWithTheirOwnBytes) {
  const std::string raw_folder = gbk_to_utf8(tmp.path());
  // Names whose bytes need not form valid UTF-8. Passing them through a QString would replace such
  // bytes, so the URLs are built from percent-encoded bytes, with the slashes left as they are.
  const std::string names[] = {"caf\xE9s.wav", "\xC4\xE3\xBA\xC3.wav", G("我的歌.wav")};
  auto* mime = new QMimeData;
  QList<QUrl> urls;
  for (const auto& n : names) {
    // The file is created under the same bytes that the URL will carry, so the path in the list
    // can be tried on the disk at the end.
    ASSERT_TRUE(fs::write_file(utf8_to_gbk(raw_folder + n), "x"));
    // As a file manager sends it: the name's bytes, percent-encoded.
    urls << QUrl::fromEncoded(
        "file://" + QByteArray::fromStdString(raw_folder + n).toPercentEncoding("/"));
  }
  mime->setUrls(urls);
  QWidget* viewport = window->list_view().viewport();
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDropEvent event(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &event);
  delete mime;
  // Stops here on a wrong count, since the loop reads rows 0 to 2.
  ASSERT_EQ(app->list().row_count(), 3);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(gbk_to_utf8(app->list().cell(r, kColPath)), raw_folder + names[r]) << r;
    // Equal text is not enough: the stored path has to lead to the real file, as later commands
    // open it.
    EXPECT_TRUE(fs::is_file(app->list().cell(r, kColPath))) << r;
  }
}

TEST_F(MainWindowTest, AddFolderListsFilesPatternByPattern) {
  tmp.write("m/a.ape", "");
  tmp.write("m/b.wav", "");
  tmp.write("m/sub/c.wav", "");
  // Given without a trailing slash; the listed paths still have exactly one between folder and
  // name.
  dialogs.folder_answers.push_back(tmp.path() + "m");
  press("按钮_添加目录");
  const std::string m = tmp.path() + "m/";
  // Files are grouped by pattern and not by name or folder: both wav files come first, the one in
  // the subfolder included, and a.ape follows although it sorts first.
  EXPECT_EQ(column(kColPath), (Names{m + "b.wav", m + "sub/c.wav", m + "a.ape"}));
  // A null override cursor means that no busy cursor is left behind once the folder has been read.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, CheckButtonsAndDoubleClickPlayback) {
  auto files = music(4, "p");
  add_through_dialog(files);
  app->list().set_checked(1, false);
  app->list().set_checked(3, false);
  // Rows 1 and 3 were unchecked, so inverting turns on, off, on, off into off, on, off, on.
  press("按钮_反选");
  EXPECT_EQ((std::vector<bool>{app->list().is_checked(0), app->list().is_checked(1),
                               app->list().is_checked(2), app->list().is_checked(3)}),
            (std::vector<bool>{false, true, false, true}));
  press("按钮_全选");
  for (int r = 0; r < 4; ++r) EXPECT_TRUE(app->list().is_checked(r));

  auto& view = window->list_view();
  // The signal is emitted directly, in place of a real double click. With no row selected the
  // command has no file to open.
  emit view.double_clicked();  // nothing selected
  EXPECT_TRUE(shell->opened.empty());
  // Playback follows the selection and not the check marks, so one whole row is selected first.
  view.selectionModel()->select(view.model()->index(2, 0),
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  emit view.double_clicked();
  EXPECT_EQ(shell->opened, (Names{files[2]}));
}

TEST_F(MainWindowTest, StopOnlyAsksTheRunnerToStop) {
  press("按钮_暂停转换");
  // The button leaves only a request with the runner, and no dialog confirms it.
  EXPECT_TRUE(app->platform().runner().stop_requested());
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(MainWindowTest, MakeDiscTakesEveryRowOrSaysTheListIsEmpty) {
  press("按钮_制作光盘");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, G("没有音乐文件，请添加！"));
  EXPECT_EQ(dialogs.messages[0].title, G("提示"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);

  auto files = music(3, "d");
  add_through_dialog(files);
  // The unchecked row has to reach the disc window all the same, which the comparison with all
  // three files shows below.
  app->list().set_checked(1, false);
  // The disc window opens modally over the main window with every path.
  int titles = -1;
  bool modal = false;
  std::vector<std::string> tracks;
  // trigger() does not return while the modal window is open, so the inspection is queued first
  // and runs inside that window's event loop. If no disc window appears, the starting values stay
  // and the checks fail.
  QTimer::singleShot(0, [&] {
    if (auto* disc = qobject_cast<DiscWindow*>(QApplication::activeModalWidget())) {
      titles = disc->track_box()->count();
      tracks = disc->track_paths();
      modal = disc->isModal() && disc->parentWidget() == window.get();
      // Ends the modal loop so that trigger() can return. The design is unchanged, so no question
      // is asked and the message count stays at 1.
      disc->reject();
    }
  });
  window->toolbar().actions()[2]->trigger();  // "制作光盘" on the toolbar does the same
  EXPECT_EQ(tracks, files);
  EXPECT_EQ(titles, 3);
  EXPECT_TRUE(modal);
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(MainWindowTest, ToolbarOpensTheMakersPagesAndExits) {
  auto actions = window->toolbar().actions();
  // Four actions, three different pages: the download button and the website button open the same
  // one. The shell double records the addresses and opens nothing.
  for (int i : {6, 7, 8, 9}) actions[i]->trigger();
  EXPECT_EQ(shell->opened, (Names{"https://www.lumarest.cn/", "https://www.lumarest.cn/upgrade",
                                  "https://www.lumarest.cn/forum", "https://www.lumarest.cn/"}));
  window->show();
  actions[10]->trigger();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, SettingsButtonCancelledFallsBackToTheDefaultFolder) {
  // A starting value that differs from the default, so the fallback below is visible as a change.
  ASSERT_EQ(app->paths().output_root, tmp.path() + "out/");
  window->toolbar().actions()[5]->trigger();  // "系统设置"; the dialog is cancelled
  // The whole conversation in order: the explanation, the folder choice that gets no answer, then
  // the notice about the default folder.
  EXPECT_EQ(dialogs.calls, (Names{"message", "folder", "message"}));
  EXPECT_EQ(dialogs.messages[0].title, G("设置输出文件夹"));
  EXPECT_EQ(dialogs.messages[1].text, G("输出文件夹设置失败，已经默认建立【Lumarest】文件夹！"));
  EXPECT_EQ(ScriptedDialogs::shown_title(dialogs.messages[1]), G("信息："));
  EXPECT_EQ(dialogs.messages[1].icon, MessageIcon::Exclamation);
  EXPECT_EQ(app->paths().output_root, home() + "Lumarest/");
  // The fallback is also written to the settings file, not just held in memory. A missing file
  // reads as empty text and fails the comparison.
  EXPECT_EQ(read_settings(fs::read_file(program_folder() + kSettingsFileName, 4096).value_or("")),
            home() + "Lumarest/");
}

TEST_F(MainWindowTest, WorkPanelShowsOverTheListWithItsText) {
  // Used through the interface the commands see, while the checks look at the real widgets behind
  // it.
  IWorkPanel& panel = window->work_panel();
  panel.set_text(G("测试 正在检测"));
  panel.show();
  EXPECT_FALSE(control<QFrame>("工作提示框")->isHidden());
  EXPECT_EQ(panel.text(), G("测试 正在检测"));
  EXPECT_EQ(control<QLabel>("工作标签")->text(), QString::fromUtf8("测试 正在检测"));
  panel.hide();
  EXPECT_TRUE(control<QFrame>("工作提示框")->isHidden());
}

}  // namespace
}  // namespace lum::testing

namespace lum::testing {
namespace {

// Inherits the whole setup; the separate class gives these tests their own suite name.
class FormatChoice : public MainWindowTest {};

TEST_F(FormatChoice, ChoosingATargetSetsItsDescriptionAndChecksItsEncoder) {
  auto* box = control<QComboBox>("编码_格式");
  auto* text = control<QLabel>("标签3");
  // Setting the index alone does not emit activated, so the signal that stands for a user's choice
  // follows by hand.
  box->setCurrentIndex(8);
  emit box->activated(8);  // "FLAC": no description, no check
  EXPECT_EQ(text->text(), "");
  box->setCurrentIndex(3);
  emit box->activated(3);  // "WAV(CD)"
  EXPECT_EQ(text->text(), QString::fromUtf8(
      "WAV格式：制作CD音乐光碟用的立体声WAV格式，不支持环绕(多声道自动转为立体声）！"));
  EXPECT_TRUE(dialogs.messages.empty());

  box->setCurrentIndex(0);
  QString caption_under_warning;
  // Records the description at the moment the warning is raised. Reading it afterwards could not
  // tell whether the text was set before or after the warning.
  dialogs.on_message = [&](const std::string&) { caption_under_warning = text->text(); };
  emit box->activated(0);  // "DTS(CD)" with no SurCode CD Pro DTS installed
  QApplication::processEvents();  // the warning comes once the choice has settled
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(caption_under_warning,
            QString::fromUtf8("WAV格式：制作DTS-CD光碟专用的DTSWAV格式，需安装SurCode CD DTS "
                              "Encoder编码器！"));
  EXPECT_EQ(dialogs.messages[0].text,
            G("不能转为dts cd格式，请安装SurCode CD DTS Encoder编码器！"));
  // Besides the warning, the help page for installing the encoder is opened, once.
  EXPECT_EQ(shell->opened, (Names{app->apps().install_help_page}));
}

// The list's order is the disc's: the user removes rows and moves them with
// the keys and by dragging; the numbers count again and the checks go with
// their rows.
TEST_F(MainWindowTest, RowsAreRemovedAndMovedIntoDiscOrder) {
  auto files = music(5, "o");
  add_through_dialog(files);
  // The unchecked row serves as a marker: wherever files[4] moves, its missing check has to go
  // with it.
  app->list().set_checked(4, false);
  auto& view = window->list_view();
  view.show();
  QApplication::processEvents();
  // Making a row current can select it too, so the selection is cleared before the wanted rows are
  // added one by one.
  auto select = [&](std::initializer_list<int> rows) {
    view.setCurrentIndex(view.model()->index(*rows.begin(), 0));
    view.selectionModel()->clearSelection();
    for (int r : rows)
      view.selectionModel()->select(view.model()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  auto key = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, m);
    QApplication::sendEvent(&view, &e);
  };
  // Rows that are not adjacent, so removing the first must not shift which row is taken as the
  // second. Rows 0, 2 and 4 remain.
  select({1, 3});
  key(Qt::Key_Delete);
  EXPECT_EQ(column(kColPath), (Names{files[0], files[2], files[4]}));
  EXPECT_EQ(column(kColNumber), (Names{"1", "2", "3"}));

  // After the removal files[4] is in row 2. Two moves take it through row 1 to row 0, and the
  // third has nowhere to go.
  select({2});
  key(Qt::Key_Up, Qt::ControlModifier);
  key(Qt::Key_Up, Qt::ControlModifier);  // the moved row stays selected
  key(Qt::Key_Up, Qt::ControlModifier);  // already first: nothing
  EXPECT_EQ(column(kColPath), (Names{files[4], files[0], files[2]}));
  EXPECT_FALSE(app->list().is_checked(0));
  EXPECT_EQ(column(kColNumber), (Names{"1", "2", "3"}));

  // Dragged from the first row onto the last.
  const QRect first = view.visualRect(view.model()->index(0, 1));
  const QRect last = view.visualRect(view.model()->index(2, 1));
  auto mouse = [&](QEvent::Type t, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(t, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &e);
  };
  // The first move covers 12 pixels, just over Qt's default drag distance of 10, so it counts as a
  // drag and not as a click that slipped.
  mouse(QEvent::MouseButtonPress, first.center(), Qt::LeftButton);
  mouse(QEvent::MouseMove, first.center() + QPoint(0, 12), Qt::LeftButton);
  mouse(QEvent::MouseMove, last.center(), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, last.center(), Qt::NoButton);
  // The dragged row takes the last place and the two others move up by one, with the unchecked
  // mark now in row 2.
  EXPECT_EQ(column(kColPath), (Names{files[0], files[2], files[4]}));
  EXPECT_FALSE(app->list().is_checked(2));
}

}  // namespace
}  // namespace lum::testing
