#include "picture_file.h"

#include <QBuffer>
#include <QImageReader>

#include "core/encoding.h"
#include "core/file_ops.h"

namespace lumauth {

namespace {

// A picture file far larger than any photograph is no picture for a disc.
constexpr size_t kMostPictureBytes = 256u << 20;
// Pictures are shown at most at 720 by 576; a larger one is read at most
// at twice that, which scaling down to the screen still draws sharply.
constexpr QSize kMostReadSize{1440, 1152};
// Past this many pixels a picture the reader cannot hold is too large,
// not damaged (Qt holds at most 128 MiB for one picture).
constexpr qint64 kLargePixels = qint64(128) << 20 >> 2;

constexpr unsigned char kMarker = 0xFF, kStartOfScan = 0xDA, kEndOfImage = 0xD9;

}  // namespace

bool jpeg_is_whole(const std::string& bytes) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < 4 || at(0) != kMarker || at(1) != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= bytes.size()) {
    if (at(i) != kMarker) return false;
    const unsigned char marker = at(i + 1);
    if (marker == kMarker) {  // fill byte
      ++i;
      continue;
    }
    if (marker == kEndOfImage) return false;  // ends before any image data
    const size_t length = size_t(at(i + 2)) << 8 | at(i + 3);
    if (marker == kStartOfScan)
      return bytes.find(std::string{char(kMarker), char(kEndOfImage)}, i + 2 + length) != std::string::npos;
    i += 2 + length;
  }
  return false;
}

PictureRead read_picture(const std::string& gbk_path) {
  PictureRead r;
  const std::optional<std::string> bytes = lum::fs::read_plain_file(gbk_path, kMostPictureBytes + 1);
  if (!bytes) return r.problem = "无法读取", r;
  if (bytes->empty()) return r.problem = "是空文件", r;
  if (bytes->size() > kMostPictureBytes) return r.problem = "文件太大，不是一张图片", r;
  QByteArray data = QByteArray::fromRawData(bytes->data(), qsizetype(bytes->size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);  // no name: the format comes from the content
  const QByteArray format = reader.format();
  if (format.isEmpty()) return r.problem = "不是图片，或是不认识的图片格式", r;
  if (format == "jpeg" && !jpeg_is_whole(*bytes)) return r.problem = "图片文件不完整（被截断）", r;
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > kMostReadSize.width() || size.height() > kMostReadSize.height()))
    reader.setScaledSize(size.scaled(kMostReadSize, Qt::KeepAspectRatio));
  r.image = reader.read();
  if (r.image.isNull()) {
    const bool large = size.isValid() && qint64(size.width()) * size.height() > kLargePixels;
    r.problem = large ? "图片太大（" + std::to_string(size.width()) + "×" + std::to_string(size.height()) + "像素），无法读取"
                      : "图片已损坏或不完整";
  }
  return r;
}

}  // namespace lumauth
