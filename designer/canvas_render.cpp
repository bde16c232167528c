/*
 * Turns a canvas of the model into pixels: first the ground, then, on the design canvas, the
 * visible labels in list order, so that later ones lie on top. capture_canvas scales that
 * rendering into a BMP file, and bmp_to_jpeg converts such a file in a separate step. In the other
 * direction, read_picture_file loads a bounded number of bytes and picture_of_bytes decodes them.
 * Failures come back as false or as a null QImage.
 */
#include "designer/canvas_render.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QImageWriter>

#include "core/encoding.h"
#include "core/file_ops.h"

namespace lum {

namespace {

// Red is in the high byte: 0x1856AA gives 24, 86, 170.
QColor rgb(uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

int text_flags(const DesignLabel& l) {
  // Centred is also the fallback for an alignment value that is neither left nor right.
  int h = Qt::AlignHCenter;
  if (l.alignment == static_cast<int>(LabelAlignment::Left)) h = Qt::AlignLeft;
  if (l.alignment == static_cast<int>(LabelAlignment::Right)) h = Qt::AlignRight;
  return h | Qt::AlignTop | Qt::TextWordWrap;
}

// Picture files can be large; a design canvas picture is read whole, up to
// this size.
constexpr size_t kMaxPictureBytes = size_t{256} << 20;

}  // namespace

QFont label_font(const DesignLabel& l) {
  QFont f(to_qstring(l.font_face));
  // Qt accepts pixel sizes above zero only, hence the lower bound of 1.
  f.setPixelSize(std::max(1, pixel_height_of(l.font_size)));
  f.setBold(l.bold);
  f.setItalic(l.italic);
  f.setUnderline(l.underline);
  return f;
}

void grow_to_fit_text(DesignLabel& l) {
  if (l.caption.empty() || l.width <= 0) return;
  const QFontMetrics metrics(label_font(l));
  // The rectangle is practically endless downwards, so the width alone limits the text. The flags
  // are those of paint_label, so that lines wrap here as they do when drawn.
  const QRect needed = metrics.boundingRect(QRect(0, 0, l.width, 1 << 20), text_flags(l),
                                            to_qstring(l.caption));
  // The shadow is drawn 2 pixels down; the underline lies below the text.
  const int height = needed.height() + 2 + metrics.underlinePos() + 1;
  // Text 40 pixels high with an underline position of 2 needs 40 + 2 + 2 + 1 = 45; a box of 60
  // stays at 60.
  l.height = std::max(l.height, height);
}

void paint_label(QPainter& p, const DesignLabel& l, int dx, int dy) {
  if (l.caption.empty() || l.width <= 0 || l.height <= 0) return;
  const QString text = to_qstring(l.caption);
  const QRect box(l.left + dx, l.top + dy, l.width, l.height);
  const int flags = text_flags(l);
  p.save();
  // Set before the rotation, so the clip is the upright box and turned text is cut off at its
  // edges. Intersecting keeps a clip the painter already had.
  p.setClipRect(box, Qt::IntersectClip);
  p.setFont(label_font(l));
  p.translate(box.topLeft());
  // The angle is in tenths of a degree, counter-clockwise, while Qt turns clockwise: 450 becomes
  // -45. The translation before it makes the box's top left corner the pivot.
  if (l.font_angle != 0) p.rotate(-l.font_angle / 10.0);
  const QRect at(0, 0, l.width, l.height);
  auto draw = [&](uint32_t colour, int shift) {
    p.setPen(rgb(colour));
    p.drawText(at.translated(shift, shift), flags, text);
  };
  // The order of the two draws matters: the second one covers the first. An unknown effect gives
  // plain text.
  switch (static_cast<LabelEffect>(l.effect)) {
    case LabelEffect::Sunken: draw(0xFFFFFF, 1); draw(l.color, 0); break;
    case LabelEffect::Raised: draw(0xFFFFFF, 0); draw(l.color, 1); break;
    case LabelEffect::Shadow: draw(0x000000, 2); draw(l.color, 0); break;
    default: draw(l.color, 0); break;
  }
  p.restore();
}

void paint_canvas_ground(QPainter& p, const DesignerModel& m, CanvasKind k) {
  const Canvas& c = m.canvas(k);
  const QRect all(0, 0, m.width(), m.height());
  if (c.picture.isNull()) {
    p.fillRect(all, rgb(kCanvasColor));
  } else {
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(all, c.picture);
    p.restore();
  }
  if (c.logo_shown && !c.logo.isNull()) {
    Box b = m.logo_box();
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(b.x, b.y, b.w, b.h), c.logo);
    p.restore();
  }
}

QImage render_canvas(const DesignerModel& m, CanvasKind k) {
  // An image with a zero side would be null and could not be painted on, so each side is at least
  // 1.
  QImage img(std::max(1, m.width()), std::max(1, m.height()), QImage::Format_RGB32);
  QPainter p(&img);
  paint_canvas_ground(p, m, k);
  if (k == CanvasKind::Design) {
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const auto& l : m.labels())
      if (l.visible) paint_label(p, l);
  }
  // The painter must let go of the image before it is handed out.
  p.end();
  return img;
}

bool capture_canvas(const DesignerModel& m, CanvasKind k, const std::string& bmp_path) {
  // The aspect ratio is given up to fill the fixed size. RGB888 has no fourth byte per pixel,
  // which makes the BMP a 24-bit one.
  QImage shot = render_canvas(m, k)
                    .scaled(kCaptureWidth, kCaptureHeight, Qt::IgnoreAspectRatio,
                            Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB888);
  QImageWriter w(to_qstring(bmp_path), "bmp");
  return w.write(shot);
}

bool bmp_to_jpeg(const std::string& bmp_path, const std::string& jpeg_path, int quality) {
  QImageReader r(to_qstring(bmp_path), "bmp");
  QImage img = r.read();
  if (img.isNull()) return false;
  QImageWriter w(to_qstring(jpeg_path), "jpeg");
  w.setQuality(quality);
  w.setOptimizedWrite(false);
  w.setProgressiveScanWrite(false);
  return w.write(img.convertToFormat(QImage::Format_RGB888));
}

QImage picture_of_bytes(const std::string& bytes) {
  if (bytes.empty()) return {};
  // fromRawData does not copy: `bytes` must outlive the buffer and the reader. It does, as
  // decoding ends within this function and the image has pixels of its own.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buf(&data);
  buf.open(QIODevice::ReadOnly);
  QImageReader r(&buf);
  QImage img = r.read();  // the first frame
  return img;
}

QImage read_picture_file(const std::string& path) {
  // Only plain files: a design file may name anything, and a pipe or a
  // device would hold the window up.
  auto bytes = fs::read_plain_file(path, kMaxPictureBytes);
  return bytes ? picture_of_bytes(*bytes) : QImage();
}

}  // namespace lum
