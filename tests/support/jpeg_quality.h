#pragma once
// What a JPEG writer's quality decides, to compare files by: the
// quantisation tables (DQT segments) of the file's bytes.
#include <QBuffer>
#include <QImage>
#include <string>

namespace lum::testing {

inline std::string quantisation_of(const std::string& jpeg) {
  std::string tables;
  for (size_t i = 2; i + 4 <= jpeg.size();) {
    if (static_cast<unsigned char>(jpeg[i]) != 0xFF) break;
    const unsigned char marker = static_cast<unsigned char>(jpeg[i + 1]);
    const size_t length = (static_cast<unsigned char>(jpeg[i + 2]) << 8) |
                          static_cast<unsigned char>(jpeg[i + 3]);
    if (marker == 0xDB) tables += jpeg.substr(i + 4, length - 2);
    if (marker == 0xDA) break;  // the image data follows
    i += 2 + length;
  }
  return tables;
}

// The tables of Qt's JPEG writer at `quality`.
inline std::string quantisation_at(int quality) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::gray);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return quantisation_of(bytes.toStdString());
}

}  // namespace lum::testing
