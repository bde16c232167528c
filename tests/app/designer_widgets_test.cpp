// The designer's widgets as the user meets them: pressing, dragging and
// hovering labels and handles, the label menu, the style controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/designer_panel.h"
#include "app/designer_surface.h"
#include "app/fonts.h"
#include "designer/default_background.h"
#include <QDir>
#include <QPainter>
#include "core/encoding.h"
#include "core/work_paths.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"

namespace lum {
namespace {

// Events are really processed, so pending painting and layout can happen during a test, while
// requests to stay on top are ignored.
struct NoHost : IDesignerHost {
  void process_events() override { QApplication::processEvents(); }
  void set_always_on_top(bool) override {}
};

// Builds the designer's surface and panel on a real window. The order of the members matters: the
// model is built from a field of memory, so memory comes first, and the window is declared after
// the model, so it and its child widgets are destroyed before the model.
struct DesignerWidgets : ::testing::Test {
  WorkPaths work;
  std::vector<std::string> tracks;  // the disc's
  DesignerMemory memory;
  testing::ScriptedDialogs dialogs;
  testing::RecordingShell shell;
  NoHost host;
  DesignerModel model{memory.handles_placed};
  QWidget window;
  QFrame* area = new QFrame(&window);
  QWidget* controls = new QWidget(&window);
  DesignerSurface* surface = nullptr;
  DesignerPanel* panel = nullptr;

  void SetUp() override {
    // Set before the panel is built with them. The first name has spaces around its title for the
    // track chooser's trimming test.
    tracks = {"/m/ One Song .dts", "/m/Two.wav"};
    window.resize(940, 630);
    area->setGeometry(0, 0, 720, 584);
    controls->setGeometry(740, 0, 200, 318);
    // The surface comes first because the panel is given a reference to it.
    surface = new DesignerSurface(model, area);
    panel = new DesignerPanel(model, *surface, controls, {work, tracks, memory, dialogs, shell, host});
    // Qt calls a widget visible only when its ancestors are shown as well, so the checks of
    // handles and menus depend on this.
    window.show();
  }

  LabelView* view(int id) { return surface->label_view(id); }
  // Sends the event straight to the widget without moving the real pointer. The position is
  // relative to the widget where it stands at that moment and may lie outside it, as it does in a
  // drag. For a move, the button is NoButton and the held buttons say what is down.
  void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at,
             Qt::MouseButtons held = Qt::NoButton) {
    QPointF local(at), global(w->mapToGlobal(at));
    QMouseEvent e(type, local, local, global, button, held | button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  void press_and_release(QWidget* w, QPoint at = {1, 1}) {
    mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, at);
    mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, at);
  }
  std::vector<bool> handles_shown() {
    std::vector<bool> v;
    // Follows the numeric order of Handle, which the expected lists must match.
    for (int n = 0; n < kHandleCount; ++n) v.push_back(surface->handle_view(Handle(n))->isVisible());
    return v;
  }
  // Searches the label menu and then its submenus, level by level. The list grows while it is
  // walked, hence the index: an iterator could be invalidated by push_back. Gives null when no
  // item has the text.
  QAction* menu_item(const char* text) {
    std::vector<QMenu*> menus = {panel->label_menu()};
    for (size_t n = 0; n < menus.size(); ++n)
      for (QAction* a : menus[n]->actions()) {
        if (a->text() == QString::fromUtf8(text)) return a;
        if (a->menu()) menus.push_back(a->menu());
      }
    return nullptr;
  }
};

// A side of 9 has no room for its middle handle and a side of 100 has. A label 100 by 9 thus loses
// the middle left and middle right ones, one of 9 by 100 the top and bottom middle ones, and one
// of 5 by 5 keeps just its corners.
TEST_F(DesignerWidgets, HandlesFollowTheLabelsSize) {
  // Order: 左上 左中 左下 中上 中下 右上 右中 右下.
  struct {
    int w, h;
    std::vector<bool> want;
  } cases[] = {
      {100, 9, {true, false, true, true, true, true, false, true}},
      {9, 100, {true, true, true, false, false, true, true, true}},
      {5, 5, {true, false, true, false, false, true, false, true}},
  };
  for (const auto& c : cases) {
    int id = model.add_text_label();
    model.set_label_box(id, {300, 300, c.w, c.h});
    press_and_release(view(id));
    EXPECT_EQ(handles_shown(), c.want) << c.w << "x" << c.h;
    // Handles are 5 pixels square and sit outside the label, so the top left one starts at 300 - 5
    // = 295, and the bottom right one starts where the label ends.
    EXPECT_EQ(surface->handle_view(Handle::TopLeft)->pos(), QPoint(295, 295));
    EXPECT_EQ(surface->handle_view(Handle::BottomRight)->geometry(),
              QRect(300 + c.w, 300 + c.h, 5, 5));
  }
}

TEST_F(DesignerWidgets, DraggingMovesAndHandlesResizeWithoutStyleReload) {
  LabelView* album = view(model.album_label().id);
  QPoint start = album->pos();
  mouse(album, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
  // The label moves by the distance from the press, (40 - 10, 25 - 10) = (30, 15). The release
  // reports the same local point on the label in its new place and must not move it again.
  mouse(album, QEvent::MouseMove, Qt::NoButton, {40, 25}, Qt::LeftButton);
  mouse(album, QEvent::MouseButtonRelease, Qt::LeftButton, {40, 25});
  EXPECT_EQ(album->pos(), start + QPoint(30, 15));
  EXPECT_EQ(model.album_label().left, start.x() + 30);
  EXPECT_EQ(gbk_to_utf8(from_qstring(panel->caption_editor()->toPlainText())), "输入专辑名称");

  // Setting the index in code does not emit activated, so the model keeps its effect. The box now
  // differs from the model, and a reload during the resize would set it back and be noticed.
  panel->effect_box()->setCurrentIndex(3);  // shown, not applied
  HandleView* corner = surface->handle_view(Handle::BottomRight);
  mouse(corner, QEvent::MouseButtonPress, Qt::LeftButton, {2, 2});
  // From (2, 2) this is 100 to the left and 10 down, so the label shrinks from 720 to 620 in width
  // and grows from 46 to 56 in height.
  mouse(corner, QEvent::MouseMove, Qt::NoButton, {-98, 12}, Qt::LeftButton);
  mouse(corner, QEvent::MouseButtonRelease, Qt::LeftButton, {-98, 12});
  EXPECT_EQ(model.album_label().width, 620);
  EXPECT_EQ(model.album_label().height, 56);
  EXPECT_EQ(album->size(), QSize(620, 56));
  // QRect::bottomRight is the last pixel inside the rectangle, hence the extra (1, 1) to reach the
  // handle.
  EXPECT_EQ(corner->pos(), album->geometry().bottomRight() + QPoint(1, 1));
  EXPECT_EQ(panel->effect_box()->currentIndex(), 3);  // not reloaded by a resize
  EXPECT_EQ(surface->handle_view(Handle::TopLeft)->cursor().shape(), Qt::SizeFDiagCursor);
  EXPECT_EQ(surface->handle_view(Handle::TopRight)->cursor().shape(), Qt::SizeBDiagCursor);
  EXPECT_EQ(surface->handle_view(Handle::MidLeft)->cursor().shape(), Qt::SizeHorCursor);
  EXPECT_EQ(surface->handle_view(Handle::TopMid)->cursor().shape(), Qt::SizeVerCursor);
  EXPECT_EQ(album->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(DesignerWidgets, HoverPlacesTheHandlesOnlyBeforeTheFirstPress) {
  LabelView* track = view(model.track_label().id);
  mouse(track, QEvent::MouseMove, Qt::NoButton, {5, 5});
  // Nothing was pressed yet: the handles go around the selected album label.
  EXPECT_EQ(surface->handle_view(Handle::TopLeft)->pos(),
            QPoint(model.album_label().left - 5, model.album_label().top - 5));
  EXPECT_TRUE(surface->handle_view(Handle::TopLeft)->isVisible());
  // The first hover has already placed the handles. Hovering again after the label has moved
  // leaves them at (-5, 5); placing them anew would give (95, 195).
  model.set_label_box(model.album_label().id, {100, 200, 300, 40});
  mouse(track, QEvent::MouseMove, Qt::NoButton, {6, 6});
  EXPECT_EQ(surface->handle_view(Handle::TopLeft)->pos(), QPoint(-5, 5));
}

TEST_F(DesignerWidgets, DeleteActsOnTheSelectedLabelNotTheClickedOne) {
  int a = model.add_text_label();
  int b = model.copy_label();  // selection stays on a
  ASSERT_EQ(model.selected_id(), a);
  // A right press opens the menu but leaves the selection alone, so the command below deletes a
  // although b was clicked.
  mouse(view(b), QEvent::MouseButtonPress, Qt::RightButton, {3, 3});
  EXPECT_TRUE(panel->label_menu()->isVisible());
  EXPECT_EQ(model.selected_id(), a);
  menu_item("删除")->trigger();
  panel->label_menu()->close();
  EXPECT_EQ(model.label(a), nullptr);
  EXPECT_EQ(view(a), nullptr);
  ASSERT_NE(view(b), nullptr);

  // System labels are refused.
  press_and_release(view(model.track_label().id));
  menu_item("删除")->trigger();
  EXPECT_NE(view(model.track_label().id), nullptr);
  // One message in total: the refusal produced it, and the successful deletion before it produced
  // none.
  ASSERT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(DesignerWidgets, MenuOrderAndCommands) {
  QStringList top;
  // Separators have no text, so a dash stands in for them and their places are checked too.
  for (QAction* a : panel->label_menu()->actions()) top << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(top.join(","), QString::fromUtf8("复制,-,删除,-,对齐,-,拉伸"));
  QStringList align;
  for (QAction* a : menu_item("对齐")->menu()->actions()) align << a->text();
  EXPECT_EQ(align.join(","), QString::fromUtf8("左对齐,右对齐,底对齐,顶对齐,横向居中,纵向居中"));

  area->resize(720, 589);
  menu_item("底对齐")->trigger();
  EXPECT_EQ(view(model.album_label().id)->y(), 394);
  // Stretching keeps the top and height from the alignment before it and leaves 5 pixels on each
  // side: 720 - 2 * 5 = 710.
  menu_item("横向拉伸")->trigger();
  EXPECT_EQ(view(model.album_label().id)->geometry(), QRect(5, 394, 710, 46));
}

TEST_F(DesignerWidgets, NewLabelFromTheButton) {
  // The button is found by its object name. click() runs its handler before returning, so the new
  // label is already selected on the next line.
  controls->findChild<QPushButton*>(QString::fromUtf8("添加文字按钮"))->click();
  const DesignLabel* l = model.selected();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(view(l->id)->geometry(), QRect(260, 192, 200, 40));
  EXPECT_EQ(gbk_to_utf8(l->caption), "请输入文字");
  EXPECT_EQ(view(l->id)->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DesignerWidgets, StyleControlsWriteAtOnceAndLoadOnPress) {
  press_and_release(view(model.track_label().id));
  EXPECT_EQ(panel->font_sizes()->currentText(), "38");
  EXPECT_TRUE(panel->bold_box()->isChecked());
  // Changing the index in code is silent to the panel, which acts on activated, so the signal is
  // emitted by hand as a user's choice would do. The check box and the editor need no such help:
  // click() and setPlainText emit their own signals.
  panel->effect_box()->setCurrentIndex(3);
  emit panel->effect_box()->activated(3);
  panel->alignment_box()->setCurrentIndex(2);
  emit panel->alignment_box()->activated(2);
  panel->italic_box()->click();
  panel->caption_editor()->setPlainText("x&y");
  EXPECT_EQ(model.track_label().effect, 3);
  EXPECT_EQ(model.track_label().alignment, 2);
  EXPECT_TRUE(model.track_label().italic);
  EXPECT_EQ(model.track_label().caption, "x&y");

  // A label of size 14 leaves the size box on its item.
  int id = model.add_text_label();
  press_and_release(view(id));
  EXPECT_EQ(panel->font_sizes()->currentText(), "38");
  // The effect box was at 3 for the track label. Its return to 0 shows that the press did load the
  // new label's style, although the size box kept its 38.
  EXPECT_EQ(panel->effect_box()->currentIndex(), 0);

  // Track chooser: trimmed title.
  emit panel->track_box()->activated(0);
  // The folder and extension are dropped and the spaces trimmed. The title goes to the track label
  // even though the new text label is the selected one.
  EXPECT_EQ(model.track_label().caption, "One Song");
}

TEST_F(DesignerWidgets, PickingAColourThenDoubleClickApplies) {
  // With a single colour, the exact spot of the press does not affect the value picked.
  model.set_picture(CanvasKind::Design, [] {
    QImage g(10, 10, QImage::Format_RGB32);
    g.fill(QColor(10, 200, 30));
    return g;
  }());
  uint32_t before = model.album_label().color;
  mouse(surface->design_canvas(), QEvent::MouseButtonPress, Qt::LeftButton, {400, 300});
  // The colour is packed as red, green, blue: 10, 200 and 30 are 0A, C8 and 1E. A single press
  // changes the picker alone; the double click below writes the colour to the selected label.
  EXPECT_EQ(panel->picker_colour(), 0x0AC81Eu);
  EXPECT_EQ(model.album_label().color, before);
  mouse(surface->design_canvas(), QEvent::MouseButtonDblClick, Qt::LeftButton, {400, 300});
  EXPECT_EQ(model.album_label().color, 0x0AC81Eu);
}

// Renders the designer styled as a user would (a shadow, a raised and a
// sunken label, two fonts, a colour, a background and a logo) into
// designer.png in the test's working folder, to be looked at by eye.
TEST_F(DesignerWidgets, WritesAStyledDesignToPng) {
  use_program_fonts();
  model.set_picture(CanvasKind::Design, default_background());
  QImage logo(720, 150, QImage::Format_ARGB32);
  // A new QImage has undefined contents, so it is cleared before anything is drawn on it.
  logo.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is handed to the model; a QImage should
    // not be copied while it is being painted on.
    QPainter p(&logo);
    p.setBrush(QColor(255, 255, 255, 120));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(20, 30, 680, 90), 30, 30);
  }
  model.set_logo(CanvasKind::Design, logo);
  model.change_label(model.album_label().id, [](DesignLabel& l) {
    l.effect = 2, l.color = 0xFFD040, l.caption = G("5.1环绕声DTS-Audio-DVD音乐光碟");
  });
  model.change_label(model.track_label().id, [](DesignLabel& l) {
    l.effect = 3, l.caption = G("第一首 晴天");
  });
  int id = model.add_text_label();
  model.change_label(id, [](DesignLabel& l) {
    l.effect = 1, l.font_face = G("宋体"), l.font_size = 28, l.width = 300, l.height = 50,
    l.color = 0x203080, l.caption = G("凹入文字 Sunken");
  });
  press_and_release(view(model.track_label().id));
  // Lets pending layout and paint events run before the window is captured.
  QApplication::processEvents();
  QImage shot = window.grab().toImage();
  ASSERT_TRUE(shot.save(QDir::currentPath() + "/designer.png"));
  // Equals the window's size as long as one logical pixel is one image pixel; a scaled display
  // would give a larger picture.
  EXPECT_EQ(shot.size(), QSize(940, 630));
}

}  // namespace
}  // namespace lum
