// Pictures a disc shows are read by their content and used only whole:
// one rule for every picture of both stand-ins.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "core/file_ops.h"
#include "model/picture_file.h"
#include "support/temp_folder.h"

namespace lumauth {
namespace {

namespace fs = lum::fs;

std::string encoded(const QImage& picture, const char* format, int quality = 90) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, format, quality);
  return bytes.toStdString();
}

TEST(PictureFile, IsReadByContentAndOnlyWhole) {
  lum::testing::TempFolder tmp;
  QImage picture(720, 576, QImage::Format_RGB888);
  picture.fill(QColor(30, 120, 200));
  const std::string jpeg = encoded(picture, "JPEG");
  const std::string png = encoded(picture, "PNG");
  // A photograph far larger than the screen (uniform, so the file is small).
  QImage large(12000, 9000, QImage::Format_Grayscale8);
  large.fill(90);
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;  // empty: read, at most twice the screen's size
  };
  const std::vector<Case> cases = {
      {"whole.jpg", jpeg, ""},
      {"png-named.jpg", png, ""},
      {"large.jpg", encoded(large, "JPEG", 50), ""},
      {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), "截断"},
      {"cut-end-marker.jpg", jpeg.substr(0, jpeg.size() - 2), "截断"},
      {"cut.png", png.substr(0, png.size() / 2), "损坏"},
      {"text.jpg", "not a picture at all\n", "不是图片"},
      {"empty.jpg", "", "空文件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureRead r = read_picture(tmp.write(c.name, c.bytes));
    if (*c.problem) {
      EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
      EXPECT_TRUE(r.image.isNull());
    } else {
      EXPECT_EQ(r.problem, "");
      ASSERT_FALSE(r.image.isNull());
      EXPECT_LE(r.image.width(), 1440);
      EXPECT_LE(r.image.height(), 1152);
    }
  }
  EXPECT_NE(read_picture(tmp.path() + "none.jpg").problem, "");
}

}  // namespace
}  // namespace lumauth
