/*
 * Gathers sectors in a memory buffer and writes them out in batches, to numbered files or to an
 * image. A caller fills next_sector() and calls commit(), which opens a file when its first sector
 * arrives and empties the buffer when it is full or the file ends. The first error sticks: later
 * commits are refused, and close() reports it too.
 */
#include "aob_files.h"

#include <QDir>

#include "iso/image_writer.h"

namespace lumauth {

QString aob_file_name(int title_set, int file) {
  return QString("ATS_%1_%2.AOB").arg(title_set, 2, 10, QChar('0')).arg(file);
}

namespace {

// Sectors written to the files at once: few system calls, little memory.
constexpr uint32_t kBufferedSectors = 512;

}  // namespace

AobFiles::AobFiles(const QString& folder, int title_set, uint32_t sectors_per_file)
    : folder_(folder), title_set_(title_set), per_file_(sectors_per_file),
      buffer_(size_t(kBufferedSectors) * kSectorBytes) {}

AobFiles::AobFiles(iso::ImageWriter& image, const std::string& folder, int title_set, uint32_t sectors_per_file)
    : image_(&image), image_folder_(folder), title_set_(title_set), per_file_(sectors_per_file),
      buffer_(size_t(kBufferedSectors) * kSectorBytes) {}

AobFiles::~AobFiles() { close(); }

bool AobFiles::fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

bool AobFiles::open_next_file() {
  // Counted before the new sector is added: at 524288 sectors per file, sector 0 gives file 1 and
  // sector 524288 gives file 2.
  const int number = static_cast<int>(sectors_ / per_file_) + 1;
  if (number > kMostAobFiles) return fail("音频超过了一个标题集能放的9个AOB文件");
  if (image_) {
    // In the image the files are parts of one run, cut where each ends.
    if (!run_open_) image_->begin_run(), run_open_ = true;
    names_.push_back(aob_file_name(title_set_, number));
    return true;
  }
  if (!close()) return false;
  names_.push_back(aob_file_name(title_set_, number));
  file_ = std::make_unique<QFile>(QDir(folder_).filePath(names_.back()));
  if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
    return fail("无法写入 " + names_.back().toStdString());
  return true;
}

bool AobFiles::write_buffered() {
  const qint64 bytes = qint64(buffered_) * kSectorBytes;
  // Reset before writing, so next_sector() starts over at the front and a failed batch is not
  // written again by close().
  buffered_ = 0;
  if (bytes == 0) return true;
  if (image_) return image_->write(buffer_.data(), size_t(bytes)) || fail(image_->error());
  if (file_->write(buffer_.data(), bytes) != bytes) return fail("写入AOB文件失败（磁盘已满？）");
  return true;
}

bool AobFiles::commit() {
  if (!error_.empty()) return false;
  // A file is opened with its first sector and written out with its last.
  if (sectors_ % per_file_ == 0 && !open_next_file()) return false;
  ++buffered_;
  ++sectors_;
  // Flushing at a file's end as well keeps a batch from spanning two files, even when the sectors
  // per file are no multiple of 512.
  return (buffered_ < kBufferedSectors && sectors_ % per_file_ != 0) || write_buffered();
}

bool AobFiles::close() {
  if (image_) {
    // A repeated close, such as the destructor's, ends here, and after an error the run is left
    // unended.
    if (!run_open_ || !error_.empty()) return error_.empty();
    run_open_ = false;
    std::vector<std::string> names;
    for (const QString& n : names_) names.push_back(n.toStdString());
    return (write_buffered() && image_->end_run(image_folder_, names, uint64_t(per_file_) * kSectorBytes)) ||
           fail(image_->error());
  }
  if (!file_) return error_.empty();
  const bool ok = write_buffered() && file_->flush();
  file_->close();
  file_.reset();
  return ok ? error_.empty() : fail("写入AOB文件失败（磁盘已满？）");
}

}  // namespace lumauth
