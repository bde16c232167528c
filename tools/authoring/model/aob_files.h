#pragma once
// The audio objects of a title set on disc: one run of 2048-byte sectors
// written as ATS_01_1.AOB, going on in ATS_01_2.AOB … _9 at every 1 GiB,
// either as files in a folder or straight into an image, where the files
// are parts of one run. Sectors are counted from the start of the first file.
#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumauth {

namespace iso {
class ImageWriter;
}

inline constexpr int kSectorBytes = 2048;
inline constexpr uint32_t kAobFileSectors = (1u << 30) / kSectorBytes;
inline constexpr int kMostAobFiles = 9;

// "ATS_01_3.AOB" for title set 1, file 3.
QString aob_file_name(int title_set, int file);

class AobFiles {
 public:
  // `folder`: the AUDIO_TS folder; `sectors_per_file` other than 1 GiB for tests only.
  AobFiles(const QString& folder, int title_set, uint32_t sectors_per_file = kAobFileSectors);
  // Into the image's folder `folder`.
  AobFiles(iso::ImageWriter& image, const std::string& folder, int title_set,
           uint32_t sectors_per_file = kAobFileSectors);
  ~AobFiles();
  // The next sector's kSectorBytes, filled in place; commit() then adds
  // it. Sectors go to the files a run at a time.
  char* next_sector() { return buffer_.data() + size_t(buffered_) * kSectorBytes; }
  bool commit();
  bool close();
  uint32_t sectors() const { return sectors_; }
  const std::vector<QString>& names() const { return names_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string why);
  bool open_next_file();
  bool write_buffered();

  QString folder_;
  iso::ImageWriter* image_ = nullptr;
  std::string image_folder_;
  bool run_open_ = false;
  int title_set_;
  uint32_t per_file_;
  uint32_t sectors_ = 0;
  std::unique_ptr<QFile> file_;
  std::vector<char> buffer_;
  uint32_t buffered_ = 0;  // sectors in buffer_
  std::vector<QString> names_;
  std::string error_;
};

}  // namespace lumauth
