#pragma once
// Writes a DVD image (ISO 9660 with the UDF bridge) in one pass: the files'
// bytes go straight to their sectors, one file after another in the order
// they are given, and the file systems that describe them are written last
// into the room kept for them at the front. Nothing is written twice and
// no copy of the files is needed beside the image.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image_tree.h"

namespace lumauth::iso {

class ImageWriter {
 public:
  // `plan`: every folder of the image and every file it may get. The room
  // for the file systems is what the whole plan needs; files of the plan
  // that are never written are simply not on the image.
  ImageWriter(const QString& path, std::string volume, ImageTree plan);
  ~ImageWriter();
  ImageWriter(const ImageWriter&) = delete;
  ImageWriter& operator=(const ImageWriter&) = delete;

  bool open();
  bool add(const std::string& folder, const std::string& name, std::string_view bytes);
  // The file `source`, copied in parts; `copied(bytes so far)` after each,
  // which stops the copy by returning false.
  bool copy(const std::string& folder, const std::string& name, const QString& source,
            const std::function<bool(uint64_t)>& copied = {});
  // One run of bytes written in parts, then shown as files of `part_bytes`
  // each (the last may be shorter), named `names` in order.
  void begin_run() { run_start_ = next_; }
  bool write(const char* data, size_t bytes);
  bool end_run(const std::string& folder, const std::vector<std::string>& names, uint64_t part_bytes);
  // Writes a written file again, with as many bytes.
  bool rewrite(const std::string& folder, const std::string& name, std::string_view bytes);
  // The first sector of a written file.
  std::optional<uint32_t> sector_of(const std::string& folder, const std::string& name) const;
  // The file systems; the image is complete once this returns true.
  bool finish();
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string why);
  bool write_at(uint64_t at, const char* data, size_t bytes);
  bool copy_from(int source, const std::function<bool(uint64_t)>& copied);
  // Records a file whose bytes start at `at`, after checking the plan names it.
  bool record(const std::string& folder, const std::string& name, uint64_t at, uint64_t bytes);
  const ImageFile* written(const std::string& folder, const std::string& name) const;

  QString path_;
  std::string volume_;
  ImageTree plan_, tree_;
  int fd_ = -1;
  uint64_t data_start_ = 0, next_ = 0, run_start_ = 0;
  std::string error_;
};

}  // namespace lumauth::iso
