/*
 * Drives a real disc window through its widgets and checks what the window, its options and the
 * designer model then hold. The fixture owns the doubles and builds the window from them in
 * open(), which has to run before the other helpers, since they all reach through the window
 * pointer. Choices are made on combo boxes found by object name, and results are read back from
 * options(), the designer's labels and canvases, or the messages recorded by the scripted dialogs.
 * Tests about geometry or visibility also show the window and pump the event loop first, because
 * placement happens on display.
 */
#include "app/disc_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/designer_surface.h"
#include "app/designer_views.h"
#include "app/font_choices.h"
#include "app/picture_box.h"
#include "app/work_panel.h"
#include "core/encoding.h"
#include "designer/canvas_render.h"
#include "disc_window_doubles.h"

namespace lum::testing {
namespace {

// For names and captions compared as QString. Text that the program holds as std::string is
// written with G() in these tests instead, so the two are not interchangeable.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The doubles are a base class and the window a member, so the window is destroyed first and the
// doubles it was made with outlive it.
class DiscWindowTest : public ::testing::Test, protected DiscWindowDoubles {
 protected:
  std::unique_ptr<DiscWindow> window;

  // The member tracks is filled before the window is built from it. On a second call the new
  // window is constructed while the old one still exists, and both are given the same memory, list
  // and dialogs.
  void open(std::vector<std::string> paths = {"/m/01 晴天.wav", "/m/02 七里香.dts"}) {
    for (auto& p : paths) p = G(p);
    tracks = paths;
    window = std::make_unique<DiscWindow>(context(), tracks, memory);
  }
  // Searches the whole widget tree by object name. A missing control is recorded as a failure, but
  // the test goes on and the caller receives null.
  template <typename T>
  T* control(const char* name) const {
    T* c = window->findChild<T*>(u(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent by
  // hand after the index is set. The order matters to a handler that reads the box's current item.
  void choose(const char* box, int position) {
    QComboBox* b = control<QComboBox>(box);
    b->setCurrentIndex(position);
    emit b->activated(position);
  }
  QString album() const { return to_qstring(window->designer().album_label().caption); }
  QString track() const { return to_qstring(window->designer().track_label().caption); }
  // The design canvas as making a disc captures it.
  QByteArray canvas_capture() const {
    // The byte array copies the pixels, so it stays valid after the image goes out of scope. Two
    // captures are equal only if size and pixels both match.
    QImage image = render_canvas(window->designer(), CanvasKind::Design);
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
  }
  // Typed into the caption editor while the album label is selected.
  void type_album(const char* title) {
    // The editor writes to whichever label is selected, so typing with another one selected would
    // change the wrong caption. A failed ASSERT leaves this helper only, not the calling test.
    ASSERT_EQ(window->designer().selected_id(), window->designer().album_label().id);
    control<QPlainTextEdit>("文字框")->setPlainText(u(title));
  }
};

TEST_F(DiscWindowTest, OpensWithTheDefaults) {
  open();
  EXPECT_EQ(window->geometry(), QRect(50, 50, 940, 630));
  const std::pair<const char*, const char*> boxes[] = {{"光碟选择", "DTS-Audio-DVD"},
                                                       {"声音类型选择", "环绕声碟片"},
                                                       {"换图模式", "无背景图模式"},
                                                       {"光碟容量选择", "DVD5"}};
  for (auto [name, item] : boxes) EXPECT_EQ(control<QComboBox>(name)->currentText(), u(item));
  // Every item of every box, in order (the positions are the options' values).
  const std::pair<const char*, const char*> items[] = {
      {"光碟选择", "DTS-Audio-DVD,DVD-Audio光盘,Audio-DVD光盘,AC3-Audio-DVD"},
      {"声音类型选择", "环绕声碟片,立体声碟片,混合声碟片"},
      {"换图模式", "无背景图模式,单一背景模式,随机背景模式,按曲目换背景,按曲目换图片"},
      {"光碟容量选择", "DVD5,DVD9"}};
  // Inserting or reordering an item shifts the positions that choose() and the options rely on, so
  // the complete joined text is compared rather than a few samples.
  for (auto [name, all] : items) {
    QStringList texts;
    QComboBox* box = control<QComboBox>(name);
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    EXPECT_EQ(texts.join(","), u(all)) << name;
  }
  EXPECT_TRUE(control<QCheckBox>("智能转格式选择框")->isChecked());
  EXPECT_EQ(control<QCheckBox>("智能转格式选择框")->text(), u("自动转为音乐光盘需要的格式"));
  EXPECT_EQ(control<QPushButton>("光盘_制作按钮")->text(), u("一键制作音乐光盘"));
  EXPECT_EQ(control<QLabel>("标签4")->text(), u("光盘类型\n\n声音类型\n\n配图模式\n\n刻录类型"));

  // The same defaults again, read as the options that making a disc would use rather than as box
  // texts.
  DiscOptions o = window->options();
  EXPECT_EQ(o.kind, DiscKind::DtsAudioDvd);
  EXPECT_EQ(o.sound, SoundType::Surround);
  EXPECT_EQ(o.picture_mode, PictureMode::NoBackground);
  EXPECT_EQ(o.capacity, DiscCapacity::Dvd5);
  EXPECT_TRUE(o.auto_convert);

  EXPECT_EQ(album(), u("5.1环绕声DTS-Audio-DVD音乐光碟"));
  EXPECT_EQ(window->designer().album_label().tag, G("专辑"));
  EXPECT_EQ(window->designer().track_label().tag, G("曲目"));
  EXPECT_TRUE(window->picture_canvas()->isHidden());
  EXPECT_TRUE(window->info_panel()->isHidden());
  EXPECT_EQ(template_capacity(window->templates(), DiscKind::DtsAudioDvd), 99);
  EXPECT_EQ(template_capacity(window->templates(), DiscKind::DvdAudio), 192);
}

TEST_F(DiscWindowTest, EachKindShowsItsNoteBadgeBannerAndTitle) {
  open();
  struct Case {
    int position;
    const char* note;
    QSize badge;
    const char* surround_title;
  } cases[] = {
      {1, "有以下标志之一的才可播放", {180, 90}, "5.1环绕声DVD-Audio音乐光碟"},
      {2, "一般的DVD播放机均可播放", {606, 172}, "5.1环绕声Audio-DVD音乐光碟"},
      {3, "一般的DVD播放机均可播放", {522, 173}, "5.1环绕声AC3-Audio-DVD音乐光碟"},
      {0, "有下列标志之一的可播放", {180, 90}, "5.1环绕声DTS-Audio-DVD音乐光碟"},
  };
  // Position 0 comes last because the window opens with it; this way each step is a real change,
  // including the return to the first kind.
  for (const Case& c : cases) {
    choose("光碟选择", c.position);
    EXPECT_EQ(control<QLabel>("标签3")->text(), u(c.note));
    EXPECT_EQ(control<PictureBox>("图片框3")->image().size(), c.badge) << c.position;
    // The banner belongs to the picture canvas and has one size for all four kinds, while the
    // badge's size varies with the kind.
    const QImage& banner = window->designer().canvas(CanvasKind::Picture).logo;
    EXPECT_EQ(banner.size(), QSize(720, 149));
    EXPECT_TRUE(banner.hasAlphaChannel());
    EXPECT_EQ(album(), u(c.surround_title));
    // The kinds count from 1 and the box from 0: position 2 has to give kind 3.
    EXPECT_EQ(static_cast<int>(window->options().kind), c.position + 1);
  }
}

TEST_F(DiscWindowTest, SoundTypeAndKindChoicesResetTheAlbumTitle) {
  open();
  type_album("我的专辑");
  EXPECT_EQ(album(), u("我的专辑"));
  // Choosing a sound type rebuilds the title and drops what was typed. Only surround carries the
  // 5.1 prefix; stereo and mixed share the plain title.
  choose("声音类型选择", 1);  // stereo
  EXPECT_EQ(album(), u("DTS-Audio-DVD音乐光碟"));
  // The album label is still selected, so the editor has to follow the rebuilt caption.
  EXPECT_EQ(control<QPlainTextEdit>("文字框")->toPlainText(), album());
  choose("声音类型选择", 2);  // mixed
  EXPECT_EQ(album(), u("DTS-Audio-DVD音乐光碟"));
  choose("声音类型选择", 0);  // surround again
  EXPECT_EQ(album(), u("5.1环绕声DTS-Audio-DVD音乐光碟"));

  type_album("我的专辑");
  // The index does not change here, so setCurrentIndex emits nothing and the reset can only come
  // from activated. Picking the same kind again therefore still discards a typed title.
  choose("光碟选择", 0);  // the kind already chosen
  EXPECT_EQ(album(), u("5.1环绕声DTS-Audio-DVD音乐光碟"));
  choose("声音类型选择", 1);
  // The stereo choice stays in force when the kind changes, so the new title has no 5.1 prefix.
  choose("光碟选择", 2);
  EXPECT_EQ(album(), u("Audio-DVD音乐光碟"));

  // Outside the table only the badge goes.
  window->apply_disc_kind(5, true);
  EXPECT_FALSE(control<PictureBox>("图片框3")->has_image());
  EXPECT_EQ(album(), u("Audio-DVD音乐光碟"));
}

TEST_F(DiscWindowTest, TurningAutoConvertOffWarnsOncePerClick) {
  open();
  QCheckBox* box = control<QCheckBox>("智能转格式选择框");
  // The box starts checked, so three clicks give off, on, off. The message count is cumulative and
  // grows only when the box is turned off: 1, 1, 2.
  const bool expected_state[] = {false, true, false};
  const size_t expected_messages[] = {1, 1, 2};
  for (int i = 0; i < 3; ++i) {
    box->click();
    EXPECT_EQ(box->isChecked(), expected_state[i]);
    EXPECT_EQ(window->auto_convert(), expected_state[i]);
    ASSERT_EQ(dialogs.messages.size(), expected_messages[i]);
  }
  const auto& m = dialogs.messages.back();
  EXPECT_EQ(m.text, G("请不要轻易关闭自动转换格式功能，否则制作光碟过程中，不符合光碟格式要求的曲目不会自动转换！"));
  EXPECT_EQ(m.title, "");
  EXPECT_EQ(m.icon, MessageIcon::Exclamation);
}

TEST_F(DiscWindowTest, FontBoxesHoldTheFamiliesAndSizes) {
  open();
  QComboBox* sizes = control<QComboBox>("字体大小");
  // One entry per whole size from 18 to 100, which makes 100 - 18 + 1 = 83.
  ASSERT_EQ(sizes->count(), 83);
  for (int i = 0; i < sizes->count(); ++i) EXPECT_EQ(sizes->itemText(i), QString::number(18 + i));
  QComboBox* names = control<QComboBox>("字体名称");
  // The style controls show the album label, selected when the window opens.
  EXPECT_EQ(names->currentText(), u("华文楷体"));
  EXPECT_EQ(sizes->currentText(), "24");
  // Windows lists vertical-writing variants of a font under its name with a leading @; they are
  // kept out of the box.
  for (int i = 0; i < names->count(); ++i) EXPECT_FALSE(names->itemText(i).startsWith('@'));

  // The first list keeps its order without the @ names, giving B, 宋体, A. From the second only 楷体
  // is appended, as 宋体 is already present and @D is dropped.
  EXPECT_EQ(font_choices({"@A", "B", u("宋体"), "@C", "A"}, {u("宋体"), u("楷体"), "@D"}),
            QStringList({"B", u("宋体"), "A", u("楷体")}));
}

TEST_F(DiscWindowTest, TrackBoxHoldsOneTitlePerPathDuplicatesIncluded) {
  std::vector<std::string> paths;
  // Only seven different names for 500 paths, so a box that merged equal titles would come out far
  // too short.
  for (int i = 0; i < 500; ++i) paths.push_back("/m/" + std::to_string(i % 7) + " 歌.flac");
  paths.front() = "/m/  晴天  .wav";
  open(paths);
  // Hides the fixture's vector of the same name; below, tracks means the box.
  QComboBox* tracks = control<QComboBox>("曲目表");
  ASSERT_EQ(tracks->count(), 500);
  EXPECT_EQ(tracks->currentIndex(), 0);
  // Both come from the name with 0, since 7 % 7 and 14 % 7 are 0. Entry 0 is not used because its
  // path was replaced above.
  EXPECT_EQ(tracks->itemText(7), tracks->itemText(14));
  EXPECT_EQ(track(), u("晴天"));

  tracks->setCurrentIndex(3);
  emit tracks->activated(3);
  EXPECT_EQ(track(), tracks->itemText(3).trimmed());

  // An explicit empty list, not the default paths. The box pointer above belonged to the window
  // destroyed here, so the control is looked up again.
  open({});
  EXPECT_EQ(control<QComboBox>("曲目表")->count(), 0);
  EXPECT_EQ(track(), u("曲目名称"));
}

TEST_F(DiscWindowTest, PlacesTheTitlesWhenFirstShownAndLaysOutForEverySize) {
  open();
  window->show();
  QApplication::processEvents();
  const int canvas_width = window->design_canvas()->width();
  EXPECT_EQ(window->album_label()->geometry(), QRect(2, 20, canvas_width - 4, 46));
  // The logo strip starts at 628 - 149 = 479, so the track title sits at 479 / 2 = 239, halfway
  // down to it.
  EXPECT_EQ(window->track_label()->geometry(),
            QRect(2, window->design_logo()->y() / 2, canvas_width - 4, 56));
  // The model holds what the labels show.
  const DesignLabel& a = window->designer().album_label();
  EXPECT_EQ(QRect(a.left, a.top, a.width, a.height), window->album_label()->geometry());

  // Taken before any resize, as the reference for the pictures rendered at each later window size.
  const QByteArray capture_at_opening = canvas_capture();
  // Larger, smaller, then back to the opening size, so a layout that drifts with each resize would
  // show.
  for (QSize size : {QSize(1140, 730), QSize(700, 500), QSize(940, 630)}) {
    window->resize(size);
    QApplication::processEvents();
    const int w = size.width(), h = size.height();
    QFrame* panel = control<QFrame>("操作外形框");
    // The control panel keeps its width of 200 at the right edge and the design area takes the
    // rest. At 1140 wide the panel starts at 938 and the area is 936 wide.
    EXPECT_EQ(panel->geometry(), QRect(w - 200 - 2, 2, 200, h - 4));
    QFrame* area = window->design_area();
    EXPECT_EQ(area->geometry(), QRect(0, 0, w - 200 - 4, h - 2));
    // The canvases keep their size, so a design's pictures do not depend
    // on the window's.
    for (QWidget* canvas : {static_cast<QWidget*>(window->design_canvas()),
                            static_cast<QWidget*>(window->picture_canvas())})
      EXPECT_EQ(canvas->geometry(), QRect(0, 0, 736, 628));
    for (QWidget* logo : {static_cast<QWidget*>(window->design_logo()),
                          static_cast<QWidget*>(window->picture_logo())})
      EXPECT_EQ(logo->geometry(), QRect(0, 628 - 149, 736, 149));
    EXPECT_EQ(canvas_capture(), capture_at_opening) << size.width();
    WorkPanel* info = window->info_panel();
    EXPECT_EQ(info->geometry(), QRect(1, (area->height() - info->height()) / 2, area->width() - 2,
                                      info->height()));
    EXPECT_EQ(info->label()->width(), info->width() - info->label()->x() - 1);
  }
  // Only the first display places the titles.
  EXPECT_EQ(window->album_label()->geometry(), QRect(2, 20, canvas_width - 4, 46));
  window->hide();
}

// The designer as the window holds it: its controls in the right panel,
// its labels and handles on the design area, the picture mode box and the
// disc kind acting through its model.
TEST_F(DiscWindowTest, HostsTheDesigner) {
  open();
  window->show();
  QApplication::processEvents();
  DesignerModel& m = window->designer();
  // Looked up below designer_controls() and not below the window, which proves where they are
  // hosted.
  for (const char* name : {"字体效果", "字体位置", "文字框", "添加文字按钮", "背景_更换", "背景_输出"})
    EXPECT_NE(window->designer_controls()->findChild<QWidget*>(u(name)), nullptr) << name;
  EXPECT_EQ(window->design_canvas()->parentWidget(), window->design_area());
  EXPECT_EQ(control<QPlainTextEdit>("文字框")->toPlainText(), album());

  // Pressing the track label selects it: its style shows, the handles
  // surround it and no other label.
  LabelView* track_view = window->track_label();
  // The release event carries no held buttons, as Qt reports the state after the button has gone
  // up.
  for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(3, 3), QPointF(3, 3), track_view->mapToGlobal(QPointF(3, 3)),
                  Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(track_view, &e);
  }
  EXPECT_EQ(m.selected_id(), m.track_label().id);
  // The caption is the file name without folder and extension; its leading number stays.
  EXPECT_EQ(control<QPlainTextEdit>("文字框")->toPlainText(), u("01 晴天"));
  EXPECT_EQ(window->font_sizes()->currentText(), "38");
  const QRect around = track_view->geometry().adjusted(-5, -5, 5, 5);
  for (HandleView* h : window->handles()) {
    EXPECT_TRUE(h->isVisible()) << h->objectName().toStdString();
    EXPECT_TRUE(around.contains(h->geometry())) << h->objectName().toStdString();
  }

  // The mode box runs the mode command: the default background, then none.
  choose("换图模式", 1);
  EXPECT_FALSE(m.canvas(CanvasKind::Design).picture.isNull());
  choose("换图模式", 0);
  EXPECT_TRUE(m.canvas(CanvasKind::Design).picture.isNull());
  EXPECT_EQ(window->options().picture_mode, PictureMode::NoBackground);

  // Choosing a kind shows the logo strips again after they were cleared.
  m.show_logos(false);
  EXPECT_FALSE(window->design_logo()->isVisible());
  choose("光碟选择", 2);
  EXPECT_TRUE(window->design_logo()->isVisible());
  EXPECT_FALSE(m.canvas(CanvasKind::Picture).logo.isNull());

  window->hide();
}

TEST_F(DiscWindowTest, MakeButtonRunsTheMakeCommand) {
  open();
  int made = 0;
  // The callback stands in for the real make command, so the click starts no disc making.
  window->set_make_disc([&](DiscWindow& w) {
    EXPECT_EQ(&w, window.get());
    ++made;
  });
  control<QPushButton>("光盘_制作按钮")->click();
  EXPECT_EQ(made, 1);
}

// Keeping the window on top while pictures are made must not end it: a
// modal dialog that is hidden, even for a moment, returns from exec().
TEST_F(DiscWindowTest, StaysOpenWhileKeptOnTopForAPictureRun) {
  open();
  bool still_running = false;
  // exec() blocks, so the steps are queued beforehand and run inside its event loop. The 20 ms
  // give a dialog that was hidden time to end; the flag then stays false. accept() lets a healthy
  // run return.
  QTimer::singleShot(0, window.get(), [&] {
    window->set_always_on_top(true);
    window->set_always_on_top(false);
    QTimer::singleShot(20, window.get(), [&] {
      still_running = window->isVisible();
      window->accept();
    });
  });
  window->exec();
  EXPECT_TRUE(still_running);
}

TEST_F(DiscWindowTest, EscapeAsksBeforeAChangedDesignIsDiscarded) {
  open();
  window->show();
  QApplication::processEvents();
  // QDialog turns the Escape key into reject(), so calling it takes the same path.
  window->reject();  // nothing changed: closes without a word
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(dialogs.messages.empty());

  window->show();
  type_album("我的专辑");
  // Answers are used up in order: the first reject() gets No and leaves the window open, the
  // second gets Yes and closes it.
  dialogs.message_answers = {MessageAnswer::No, MessageAnswer::Yes};
  window->reject();
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
  window->reject();
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace lum::testing
