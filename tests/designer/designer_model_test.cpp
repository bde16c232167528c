/*
 * Drives a DesignerModel through selection, label commands and handle placement, then checks the
 * labels' boxes and the handles' spots. gtest builds a new sandbox for each test, so a test begins
 * with the model's initial labels, the album label selected and the handles-placed flag off.
 * Presses choose the selected and front label, and the commands then act on that selection.
 * Several expectations depend on what the test did earlier, above all on whether the handles have
 * been placed yet.
 */
#include "designer/designer_model.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "core/encoding.h"
#include "designer/canvas_render.h"
#include "designer_fixture.h"

namespace lum {
namespace {

struct Designer : ::testing::Test, designer_test::DesignerSandbox {
  // The list runs from back to front, so the label on top is its last entry.
  int front_id() const { return m.labels().back().id; }
};

TEST_F(Designer, StartsFromTheWindowsDesign) {
  EXPECT_EQ(m.selected_id(), m.album_label().id);
  const DesignLabel& a = m.album_label();
  EXPECT_EQ(gbk_to_utf8(a.caption), "输入专辑名称");
  EXPECT_EQ(gbk_to_utf8(a.font_face), "华文楷体");
  EXPECT_EQ(pixel_height_of(a.font_size), 32);
  EXPECT_EQ(pixel_height_of(m.track_label().font_size), 51);
  EXPECT_EQ(pixel_height_of(m.base_label().font_size), 19);
  EXPECT_EQ(m.track_label().color, 0xFFFFFFu);
  EXPECT_TRUE(a.is_system() && m.track_label().is_system());
  EXPECT_FALSE(m.base_label().is_system());
  EXPECT_TRUE(m.canvas(CanvasKind::Design).picture.isNull());
  EXPECT_FALSE(m.canvas(CanvasKind::Picture).shown);
}

TEST_F(Designer, NewLabelIsAPrototypeCopyInTheMiddleAndSelected) {
  // The size has to be set before the label is added, because the new box is worked out from it:
  // (720 - 200) / 2 gives the left of 260.
  m.set_size(720, 584);
  int id = m.add_text_label();
  const DesignLabel* l = m.label(id);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ((Box{l->left, l->top, l->width, l->height}), (Box{260, 192, 200, 40}));
  EXPECT_EQ(gbk_to_utf8(l->caption), "请输入文字");
  EXPECT_EQ(l->font_size, 14);
  EXPECT_TRUE(l->bold);
  EXPECT_TRUE(l->tag.empty());
  EXPECT_EQ(m.selected_id(), id);
}

TEST_F(Designer, CopyGoesBesideTheSelectedLabelWhichStaysSelected) {
  // The two tops lie on either side of the point where a copy goes above its source instead of
  // below: 30 gives 30 + 30 = 60, 31 gives 31 - 30 = 1.
  for (int top : {30, 31}) {
    m.change_label(m.album_label().id, [&](DesignLabel& l) {
      l.top = top, l.left = 10, l.effect = 3, l.font_angle = 900, l.caption = "A&B";
    });
    m.set_selected(m.album_label().id);
    int id = m.copy_label();
    const DesignLabel* c = m.label(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->top, top == 30 ? 60 : 1);
    EXPECT_EQ(c->left, -20);
    // The change above leaves the width alone, so 720 is the album label's own width carried into
    // the copy.
    EXPECT_EQ(c->width, 720);
    EXPECT_EQ(c->effect, 3);
    EXPECT_EQ(c->font_angle, 0);  // the angle is not copied
    EXPECT_EQ(c->caption, "A&B");
    EXPECT_TRUE(c->tag.empty());
    EXPECT_EQ(m.selected_id(), m.album_label().id);
  }
}

TEST_F(Designer, SystemLabelsAndThePrototypeAreNotDeleted) {
  // The base label is refused too, although is_system() is false for it, so that flag alone cannot
  // decide what may be deleted.
  for (int id : {m.album_label().id, m.track_label().id, m.base_label().id}) {
    m.press_label(id);
    EXPECT_FALSE(m.delete_label(dialogs));
    EXPECT_NE(m.label(id), nullptr);
  }
  ASSERT_EQ(dialogs.messages.size(), 3u);
  // New and copied labels still have their prototype.
  m.press_label(m.album_label().id);
  EXPECT_NE(m.label(m.add_text_label()), nullptr);
  // add_text_label selects what it adds, so this copies the new label and not the album label
  // pressed before.
  EXPECT_NE(m.label(m.copy_label()), nullptr);
  EXPECT_EQ(gbk_to_utf8(dialogs.messages[0].text), "系统项目，不能删除，如不需要显示删除文字内容即可！");
  EXPECT_EQ(gbk_to_utf8(dialogs.messages[0].title), "信息：");
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Exclamation);

  int id = m.add_text_label();
  EXPECT_TRUE(m.delete_label(dialogs));
  EXPECT_EQ(m.label(id), nullptr);
  EXPECT_EQ(m.selected(), nullptr);
  // With no label selected the commands change nothing.
  auto before = m.labels().size();
  // 0 stands for "no copy made"; the deletion above left nothing selected.
  EXPECT_EQ(m.copy_label(), 0);
  m.move_selected(LabelMove::StretchAcross);
  EXPECT_FALSE(m.delete_label(dialogs));
  EXPECT_EQ(m.labels().size(), before);
}

TEST_F(Designer, PressSelectsBringsToFrontAndColoursTheHandles) {
  m.press_label(m.album_label().id);
  EXPECT_EQ(front_id(), m.album_label().id);
  EXPECT_EQ(m.handle_color(), 0x000000u);
  m.press_label(m.track_label().id);
  EXPECT_EQ(front_id(), m.track_label().id);
  EXPECT_EQ(m.selected_id(), m.track_label().id);
  EXPECT_EQ(m.handle_color(), 0xFFFFFFu);
}

TEST_F(Designer, HoverPlacesTheHandlesOnlyUntilTheyArePlaced) {
  m.place_handles();  // a hover before any press
  // The model writes through to the sandbox's own flag, which is how one hover can affect later
  // ones.
  EXPECT_TRUE(handles_placed);
  const DesignLabel& a = m.album_label();
  EXPECT_EQ(m.handles()[0].left, a.left - 5);
  EXPECT_EQ(m.handles()[0].top, a.top - 5);
  auto placed = m.handles();
  m.set_selected(m.track_label().id);
  m.place_handles();  // a later hover: nothing moves
  EXPECT_EQ(m.handles(), placed);
  m.press_label(m.track_label().id);
  m.release_label();  // the end of a press places them again
  EXPECT_EQ(m.handles()[0].top, m.track_label().top - 5);
  // The flag belongs to the program's run, not to one window.
  bool flag = handles_placed;
  { DesignerModel another{handles_placed}; }
  // The flag is true by now, so a model that reset it on construction or destruction would fail
  // here.
  EXPECT_EQ(handles_placed, flag);
}

TEST_F(Designer, MenuCommandsUseTheCanvasSizeAndTheLogoStripEvenHidden) {
  m.set_size(720, 589);
  m.show_logos(false);
  m.move_selected(LabelMove::AlignBottom);
  // 589 - 149 - 46 = 394: the strip's 149 pixels are kept free although the logos are hidden.
  EXPECT_EQ(m.album_label().top, 394);
  m.change_selected([](DesignLabel& l) { l.width = 201; });
  m.move_selected(LabelMove::CentreAcross);
  // (720 - 201) / 2 is 259.5, and the half is dropped.
  EXPECT_EQ(m.album_label().left, 259);
  auto handles = m.handles();
  m.move_selected(LabelMove::StretchUpDown);
  EXPECT_EQ(m.album_label().top, 5);
  // Stretching keeps 5 pixels free at both ends and ignores the strip: 589 - 10 = 579.
  EXPECT_EQ(m.album_label().height, 579);
  // No press or hover has placed the handles in this test. Once they are placed they do follow the
  // menu, as the next test shows.
  EXPECT_EQ(m.handles(), handles);  // the menu does not move the handles
}

TEST_F(Designer, HandlesFollowALabelMovedByTheMenuAndAGrownFont) {
  m.press_label(m.album_label().id);
  m.release_label();
  // Works from the label's present box at each call, so the same check holds after every move or
  // growth.
  auto around = [&] {
    const DesignLabel& l = m.album_label();
    return handle_spots({l.left, l.top, l.width, l.height});
  };
  ASSERT_EQ(m.handles(), around());
  m.move_selected(LabelMove::AlignBottom);
  EXPECT_EQ(m.handles(), around());

  // 36 points on two lines: the box grows to hold the second one.
  m.change_selected([](DesignLabel& l) {
    l.caption = "5.1 Surround DTS Audio DVD Music Disc";
    l.width = 300;
    l.font_size = 36;
    l.underline = true;
    grow_to_fit_text(l);
  });
  // The label was changed directly and not by a menu move, so the handles are told to follow
  // before they are compared.
  m.follow_selected();
  EXPECT_GT(m.album_label().height, 2 * QFontMetrics(label_font(m.album_label())).height());
  EXPECT_EQ(m.handles(), around());

  // Hidden handles (pictures being made) stay hidden.
  m.hide_handles();
  m.move_selected(LabelMove::AlignLeft);
  for (const auto& h : m.handles()) EXPECT_FALSE(h.shown);
}

}  // namespace
}  // namespace lum
