/*
 * Streams files into an image at a moving position, next_, and describes them at the end. open()
 * skips a gap at the front sized for the whole plan; add(), copy() and runs of write() closed by
 * end_run() append data and note the files in tree_; finish() writes tree_'s file systems into the
 * gap. Rounding next_ up after each file or run makes the next one start on a sector. The first
 * error is kept and makes later appends and finish() fail.
 */
#include "image_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

#include "iso9660_records.h"

namespace lumauth::iso {

namespace {

constexpr uint64_t kSector = iso9660::kSector;
// ISO 9660 gives a file's length 32 bits.
constexpr uint64_t kMostFileBytes = 0xFFFFFFFFull;
constexpr size_t kCopyPart = size_t(8) << 20;

uint64_t sector_end(uint64_t bytes) { return (bytes + kSector - 1) / kSector * kSector; }

}  // namespace

ImageWriter::ImageWriter(const QString& path, std::string volume, ImageTree plan)
    : path_(path), volume_(std::move(volume)), plan_(std::move(plan)) {
  // The plan's folders are all taken over empty, so record() finds them here and a folder that
  // gets no files still appears on the image.
  for (const ImageFolder& f : plan_.folders) tree_.folders.push_back({f.name, {}});
}

ImageWriter::~ImageWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool ImageWriter::fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

bool ImageWriter::open() {
  // Truncating an older file makes the gaps between records, which are not written, read as zeros.
  fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return fail("无法写入镜像文件");
  data_start_ = next_ = run_start_ = uint64_t(first_data_sector(plan_)) * kSector;
  return true;
}

bool ImageWriter::write_at(uint64_t at, const char* data, size_t bytes) {
  while (bytes > 0) {
    // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped. A result
    // of 0 counts as failure, or the loop might not end.
    const ssize_t n = ::pwrite(fd_, data, bytes, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("写入镜像失败（磁盘已满？）");
    data += n, bytes -= static_cast<size_t>(n), at += static_cast<uint64_t>(n);
  }
  return true;
}

bool ImageWriter::write(const char* data, size_t bytes) {
  if (fd_ < 0 || !error_.empty() || !write_at(next_, data, bytes)) return false;
  next_ += bytes;
  return true;
}

bool ImageWriter::record(const std::string& folder, const std::string& name, uint64_t at, uint64_t bytes) {
  const auto in = [&](ImageTree& t) -> ImageFolder* {
    for (ImageFolder& f : t.folders)
      if (f.name == folder) return &f;
    return nullptr;
  };
  ImageFolder* planned = in(plan_);
  const bool named = planned && std::any_of(planned->files.begin(), planned->files.end(),
                                            [&](const ImageFile& f) { return f.name == name; });
  // The room at the front was measured from the plan's names, so an unplanned name or a second
  // file of the same name is refused.
  if (!named || written(folder, name)) return fail("镜像里没有为 " + folder + "/" + name + " 留出位置");
  if (bytes > kMostFileBytes) return fail(name + " 超过了ISO 9660能记下的4 GiB");
  // The folder is found here because the constructor copied it from the plan. The division is
  // exact only when `at` lies on a sector's start.
  in(tree_)->files.push_back({name, static_cast<uint32_t>(at / kSector), bytes});
  return true;
}

const ImageFile* ImageWriter::written(const std::string& folder, const std::string& name) const {
  for (const ImageFolder& f : tree_.folders)
    if (f.name == folder)
      for (const ImageFile& file : f.files)
        if (file.name == name) return &file;
  return nullptr;
}

bool ImageWriter::add(const std::string& folder, const std::string& name, std::string_view bytes) {
  const uint64_t at = next_;
  if (!record(folder, name, at, bytes.size()) || !write(bytes.data(), bytes.size())) return false;
  next_ = sector_end(next_);
  return true;
}

bool ImageWriter::copy_from(int source, const std::function<bool(uint64_t)>& copied) {
  uint64_t done = 0;
  std::vector<char> part;
  for (;;) {
    // In the kernel where it can; through a buffer where it cannot.
    off_t to = static_cast<off_t>(next_);
    // An empty `part` means the kernel still does the copying. The target offset is passed
    // explicitly because pwrite doesn't move fd_'s position, while the source's own position
    // advances, so a switch to read() carries on at the right byte.
    ssize_t n = part.empty() ? ::copy_file_range(source, nullptr, fd_, &to, kCopyPart, 0) : -1;
    if (n < 0 && part.empty() && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
      part.resize(kCopyPart);
    if (!part.empty()) {
      n = ::read(source, part.data(), part.size());
      if (n > 0 && !write_at(next_, part.data(), static_cast<size_t>(n))) return false;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("写入镜像失败（磁盘已满？）");
    if (n == 0) return true;
    next_ += static_cast<uint64_t>(n), done += static_cast<uint64_t>(n);
    if (copied && !copied(done)) return fail("已取消");
  }
}

bool ImageWriter::copy(const std::string& folder, const std::string& name, const QString& source,
                       const std::function<bool(uint64_t)>& copied) {
  if (fd_ < 0 || !error_.empty()) return false;
  const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail("无法读取 " + name);
  const uint64_t at = next_;
  const bool ok = copy_from(in, copied);
  ::close(in);
  // The length is known only after the copy, so the file is recorded afterwards, with its length
  // before rounding.
  if (!ok || !record(folder, name, at, next_ - at)) return false;
  next_ = sector_end(next_);
  return true;
}

bool ImageWriter::end_run(const std::string& folder, const std::vector<std::string>& names, uint64_t part_bytes) {
  const uint64_t bytes = next_ - run_start_;
  if (!error_.empty()) return false;
  // Rounds up, so a run of 10240 bytes in parts of 4096 needs 3 names, for 4096, 4096 and 2048
  // bytes; an empty run needs none. `part_bytes` must not be 0.
  if (names.size() != (bytes + part_bytes - 1) / part_bytes) return fail("镜像里的文件分段不对");
  for (size_t i = 0; i < names.size(); ++i) {
    // Parts lie back to back without padding, so `part_bytes` must be a multiple of 2048 for each
    // to start on a sector.
    const uint64_t at = run_start_ + i * part_bytes;
    if (!record(folder, names[i], at, std::min(part_bytes, bytes - i * part_bytes))) return false;
  }
  // Another run may follow at once; after an add() or copy(), begin_run() has to set the start
  // again.
  next_ = run_start_ = sector_end(next_);
  return true;
}

bool ImageWriter::rewrite(const std::string& folder, const std::string& name, std::string_view bytes) {
  const ImageFile* f = written(folder, name);
  // The length must match because the file's recorded size stays as it is and other data may
  // follow it.
  if (!f || f->bytes != bytes.size()) return fail("无法在镜像里改写 " + name);
  return write_at(uint64_t(f->sector) * kSector, bytes.data(), bytes.size());
}

std::optional<uint32_t> ImageWriter::sector_of(const std::string& folder, const std::string& name) const {
  const ImageFile* f = written(folder, name);
  return f ? std::optional<uint32_t>(f->sector) : std::nullopt;
}

bool ImageWriter::finish() {
  if (fd_ < 0 || !error_.empty()) return false;
  // The written files are the plan's or fewer, so their file systems fit the room kept.
  if (first_data_sector(tree_) * kSector > data_start_) return fail("镜像的目录区放不下");
  const uint32_t data_end = static_cast<uint32_t>(sector_end(next_) / kSector);
  for (const RecordedSectors& r : file_systems(tree_, volume_, ImageTime::from(std::time(nullptr)), data_end))
    if (!write_at(uint64_t(r.sector) * kSector, r.bytes.data(), r.bytes.size())) return false;
  // Cleared before closing, so the destructor doesn't close the same descriptor again.
  const int fd = fd_;
  fd_ = -1;
  // The sector after the last file's holds UDF's closing anchor, which
  // readers look for in the image's last sector: the image ends with it.
  if (::ftruncate(fd, static_cast<off_t>((uint64_t(data_end) + 1) * kSector)) != 0 || ::close(fd) != 0)
    return fail("写入镜像失败（磁盘已满？）");
  return true;
}

}  // namespace lumauth::iso
