/*
 * Renders designer canvases into images and judges them by their pixels, so no reference pictures
 * are needed. render() puts a single label on a plain ground, sample() supplies that label, and
 * ink() finds the box of the pixels that stand out; effects and alignment are then checked by
 * comparing boxes. The remaining tests write a canvas to BMP, convert it to JPEG and read pictures
 * from paths of several kinds.
 */
#include "designer/canvas_render.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "designer_fixture.h"

namespace lum {
namespace {

struct CanvasRender : ::testing::Test, designer_test::DesignerSandbox {
  // Only one label, on a plain picture of one colour.
  QImage render(const DesignLabel& l, QColor ground) {
    bool placed = false;
    DesignerModel one{placed};
    one.set_size(400, 200);
    QImage g(400, 200, QImage::Format_RGB32);
    g.fill(ground);
    one.set_picture(CanvasKind::Design, g);
    // A new model already has an album and a track label; both are hidden so their text cannot
    // widen the box that ink() finds.
    for (int id : {one.album_label().id, one.track_label().id})
      one.change_label(id, [](DesignLabel& x) { x.visible = false; });
    one.set_selected(one.add_text_label());
    one.change_selected([&](DesignLabel& x) {
      // The assignment copies the sample's id as well, so the new label's own id is saved and put
      // back.
      int id = x.id;
      x = l;
      x.id = id;
    });
    return render_canvas(one, CanvasKind::Design);
  }
  static DesignLabel sample(uint32_t colour, LabelEffect e) {
    DesignLabel l = initial_track_label();
    l.tag.clear();
    l.left = 20, l.top = 20, l.width = 360, l.height = 120;
    l.caption = G("阴影 Test");
    l.color = colour;
    l.effect = static_cast<int>(e);
    return l;
  }
  // The box around the pixels that are far from `ground`.
  static QRect ink(const QImage& img, QRgb ground) {
    // Starts empty and stays so when no pixel stands out. The limit is on the sum of the three
    // channel differences: black on white gives 765, while a faint smoothed edge of grey 230 gives
    // 75 and is left out.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        QRgb p = img.pixel(x, y);
        if (std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground)) +
                std::abs(qBlue(p) - qBlue(ground)) > 200)
          r = r.united(QRect(x, y, 1, 1));
      }
    return r;
  }
};

TEST_F(CanvasRender, EffectsDrawTheirShiftedCopies) {
  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  // Shadow: white text on white shows only the black copy, 2 pixels off.
  QRect text = ink(render(sample(0x000000, LabelEffect::Normal), Qt::white), white);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_TRUE(ink(render(sample(0xFFFFFF, LabelEffect::Normal), Qt::white), white).isEmpty());
  EXPECT_EQ(ink(render(sample(0xFFFFFF, LabelEffect::Shadow), Qt::white), white),
            text.translated(2, 2));
  // Sunken and raised: black text on black shows only the white copy, whose
  // visible edge lies below-right of the text for sunken, above-left for raised.
  QRect sunk = ink(render(sample(0x000000, LabelEffect::Sunken), Qt::black), black);
  QRect raised = ink(render(sample(0x000000, LabelEffect::Raised), Qt::black), black);
  ASSERT_FALSE(sunk.isEmpty());
  ASSERT_FALSE(raised.isEmpty());
  // Corners are compared instead of whole boxes, as the black text hides the part of the white
  // copy that it covers.
  EXPECT_EQ(sunk.bottomRight(), text.bottomRight() + QPoint(1, 1));
  EXPECT_EQ(raised.topLeft(), text.topLeft());
}

TEST_F(CanvasRender, AlignmentPlacesTheTextInTheBox) {
  DesignLabel l = sample(0x000000, LabelEffect::Normal);
  l.caption = "ab";
  int lefts[3];
  for (int a = 0; a < 3; ++a) {
    l.alignment = a;
    lefts[a] = ink(render(l, Qt::white), qRgb(255, 255, 255)).left();
  }
  // The label spans 20 to 380, so a left-aligned text starts near 20, a centred one lies around
  // 200 and a right-aligned one ends near 380.
  EXPECT_LT(lefts[0], 40);
  EXPECT_GT(lefts[1], 150);
  EXPECT_GT(lefts[2], 300);
}

TEST_F(CanvasRender, CaptureIsA720By576Bmp24) {
  m.set_size(720, 589);
  std::string bmp = tmp.path() + "shot.bmp";
  ASSERT_TRUE(capture_canvas(m, CanvasKind::Design, bmp));
  // The limit of 4 MiB leaves room for 54 header bytes and 720 * 576 * 3 = 1244160 bytes of
  // pixels.
  auto bytes = fs::read_file(bmp, 1 << 22).value_or("");
  ASSERT_GT(bytes.size(), 54u);
  // BMP numbers are little-endian. The casts keep bytes above 127 from turning negative: D0 02
  // gives 208 + 512 = 720.
  auto u16 = [&](int at) { return (uint8_t)bytes[at] | (uint8_t)bytes[at + 1] << 8; };
  auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(u32(18), 720);
  EXPECT_EQ(u32(22), 576);
  EXPECT_EQ(u16(28), 24);
  EXPECT_EQ(u32(30), 0);  // uncompressed
  QImage shot(QString::fromStdString(bmp));
  EXPECT_EQ(shot.pixel(700, 300), qRgb(88, 48, 224));  // the plain canvas colour

  std::string jpg = tmp.path() + "shot.jpg";
  ASSERT_TRUE(bmp_to_jpeg(bmp, jpg, 100));
  QImage j(QString::fromStdString(jpg));
  EXPECT_EQ(j.size(), QSize(720, 576));
  EXPECT_FALSE(bmp_to_jpeg(tmp.path() + "none.bmp", jpg, 100));
}

TEST_F(CanvasRender, PicturesAreReadFromPlainFilesOnly) {
  EXPECT_FALSE(read_picture_file(picture("p.png", Qt::green)).isNull());
  EXPECT_TRUE(read_picture_file(tmp.write("junk.jpg", "not a picture")).isNull());
  EXPECT_TRUE(read_picture_file(tmp.path()).isNull());
  EXPECT_TRUE(read_picture_file(tmp.path() + "missing.png").isNull());
  EXPECT_TRUE(read_picture_file("").isNull());
}

}  // namespace
}  // namespace lum
