#pragma once
// The files of a made disc read in place, for checking it: in an ISO image
// found through its UDF directory (as players find them), or in a folder
// holding the disc's zone folders.
#include <QFile>
#include <QString>
#include <cstdint>
#include <map>
#include <string>

namespace lumauth {

class ImageFiles {
 public:
  // `image`: an ISO image or a folder.
  explicit ImageFiles(const QString& image);
  ~ImageFiles();
  ImageFiles(const ImageFiles&) = delete;
  ImageFiles& operator=(const ImageFiles&) = delete;

  bool opened() const { return opened_; }
  // Bytes of `path` ("AUDIO_TS/ATS_01_0.IFO"), -1 when the image has no such file.
  int64_t size(const std::string& path);
  // Up to `bytes` bytes of `path` from `offset`; fewer at its end, none
  // when it cannot be read.
  std::string read(const std::string& path, int64_t offset, size_t bytes);

 private:
  struct Place {
    int64_t start = -1;  // in the ISO image; -1 when absent
    int64_t size = -1;
  };
  Place find(const std::string& path);

  QString image_;
  bool folder_ = false;
  bool opened_ = false;
  QFile iso_;
  void* udf_ = nullptr;  // the UDF reader of an ISO image
  std::map<std::string, Place> found_;
};

}  // namespace lumauth
