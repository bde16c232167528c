#pragma once
// Drawing of the designer's canvases and their captures. The canvas widgets
// paint with the same functions, so a capture shows what the screen shows.
#include <QImage>
#include <QPainter>
#include <string>

#include "designer/designer_model.h"

namespace lum {

// Width and height of every capture.
inline constexpr int kCaptureWidth = 720;
inline constexpr int kCaptureHeight = 576;

QFont label_font(const DesignLabel& label);
// Makes the label's box tall enough for its text as drawn (wrapped to its
// width, the effect's shift included); a box is never made smaller.
void grow_to_fit_text(DesignLabel& label);

// The label's text over whatever the painter holds, in the label's box moved
// by (dx, dy), with its effect: a white copy 1 pixel right and down under
// sunken text, the text 1 pixel right and down over a white copy for raised,
// a black copy 2 pixels right and down under shadowed text.
void paint_label(QPainter& p, const DesignLabel& label, int dx = 0, int dy = 0);

// The canvas's picture stretched over it (or its plain colour) and its logo
// strip, without labels.
void paint_canvas_ground(QPainter& p, const DesignerModel& m, CanvasKind k);

// The whole canvas at its size: picture, logo strip and, on the design
// canvas, the shown labels in their stacking order.
QImage render_canvas(const DesignerModel& m, CanvasKind k);

// The canvas at its size, scaled to 720 by 576 and written to `bmp_path` as
// an uncompressed 24-bit BMP file (GBK path). The handles are not part of it.
bool capture_canvas(const DesignerModel& m, CanvasKind k, const std::string& bmp_path);

// Reads a BMP and writes it as a baseline JPEG at `quality` (1 to 100).
bool bmp_to_jpeg(const std::string& bmp_path, const std::string& jpeg_path, int quality);

// The picture held in a file's bytes (its first frame); a null image for
// bytes that are no picture, an unreadable or a missing file.
QImage picture_of_bytes(const std::string& bytes);
QImage read_picture_file(const std::string& path);

}  // namespace lum
