/*
 * Finds each path's start and length once, keeps them in found_, and serves ranged reads from
 * that. The constructor settles whether paths are looked up in a folder or in an ISO image; for an
 * image libdvdread only locates files, and the bytes come through iso_.
 */
#include "image_files.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/dvd_udf.h>

#include <QDir>
#include <QFileInfo>
#include <cstdarg>

#include "dvd_audio_ifo_layout.h"

namespace lumauth {

namespace {

constexpr int64_t kSector = ifo_layout::kSector;

// The library's own notes are not the check's: what fails is told by it.
void no_log(void*, dvd_logger_level_t, const char*, va_list) {}
const dvd_logger_cb kQuiet{no_log};

dvd_reader_t* reader_of(void* p) { return static_cast<dvd_reader_t*>(p); }

}  // namespace

ImageFiles::ImageFiles(const QString& image) : image_(image) {
  const QFileInfo info(image);
  folder_ = info.isDir();
  if (folder_) {
    opened_ = true;
    return;
  }
  iso_.setFileName(image);
  // Both handles are needed: opened_ stays false unless the plain file and the UDF reader open.
  if (!info.isFile() || !iso_.open(QIODevice::ReadOnly)) return;
  udf_ = DVDOpen2(nullptr, &kQuiet, QFile::encodeName(image).constData());
  opened_ = udf_ != nullptr;
}

ImageFiles::~ImageFiles() {
  if (udf_) DVDClose(reader_of(udf_));
}

ImageFiles::Place ImageFiles::find(const std::string& path) {
  // Absent files are remembered too, so a file that appears after its first lookup stays absent
  // for this object.
  const auto known = found_.find(path);
  if (known != found_.end()) return known->second;
  Place place;
  if (folder_) {
    const QFileInfo info(QDir(image_).filePath(QString::fromStdString(path)));
    if (info.isFile()) place = {0, info.size()};
  } else if (udf_) {
    uint32_t size = 0;
    const std::string udf_path = "/" + path;
    const uint32_t sector = UDFFindFile(reader_of(udf_), udf_path.c_str(), &size);
    // UDFFindFile answers sector 0 for a file it cannot find, which leaves both fields at -1.
    if (sector != 0) place = {int64_t(sector) * kSector, int64_t(size)};
  }
  return found_[path] = place;
}

int64_t ImageFiles::size(const std::string& path) { return find(path).size; }

std::string ImageFiles::read(const std::string& path, int64_t offset, size_t bytes) {
  const Place place = find(path);
  if (place.size < 0 || offset < 0 || offset >= place.size) return {};
  // A read is cut at the file's end, so it cannot run into the next file of the image: 2048 bytes
  // from 4096 of a 5000-byte file give 904.
  const int64_t wanted = std::min<int64_t>(int64_t(bytes), place.size - offset);
  std::string out(size_t(wanted), '\0');
  if (folder_) {
    QFile f(QDir(image_).filePath(QString::fromStdString(path)));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset)) return {};
    const qint64 got = f.read(out.data(), wanted);
    out.resize(got > 0 ? size_t(got) : 0);
    return out;
  }
  if (!iso_.seek(place.start + offset)) return {};
  const qint64 got = iso_.read(out.data(), wanted);
  // A short read shortens the result and a failed one (-1) empties it, so no zero padding passes
  // for content.
  out.resize(got > 0 ? size_t(got) : 0);
  return out;
}

}  // namespace lumauth
