/*
 * Loads a picture with QImage and writes it as JPEG, converting to RGB888 first, which leaves no
 * alpha channel.
 */
#include "disc/jpeg_file.h"

#include <QImage>
#include <QImageWriter>

#include "core/encoding.h"

namespace lum {

bool save_as_jpeg(const std::string& picture_path, const std::string& jpeg_path, int quality) {
  QImage image(to_qstring(picture_path));
  if (image.isNull()) return false;
  QImageWriter writer(to_qstring(jpeg_path), "jpeg");
  writer.setQuality(quality);
  return writer.write(image.convertToFormat(QImage::Format_RGB888));
}

}  // namespace lum
