#pragma once
// A box that shows a picture stretched over its whole area. With a fill
// colour it paints that colour while it has no picture (the design canvas);
// without one it stays see-through, and a PNG's alpha lets what lies beneath
// show (the logo strips).
#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>

namespace lum {

class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr) : QWidget(parent) {}

  void set_image(const QImage& image);
  // Loads picture bytes of any format Qt reads; false leaves the box as it was.
  bool load(const QByteArray& bytes);
  void clear();
  const QImage& image() const { return image_; }
  bool has_image() const { return !image_.isNull(); }

  void set_fill(std::optional<QColor> fill);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage image_;
  std::optional<QColor> fill_;
};

}  // namespace lum
