/*
 * Bytes go to a ".part" sibling that the constructor opens; commit() closes and renames it, and
 * the destructor deletes it if commit() never succeeded.
 */
#include "surcode/common/partial_file.h"

#include <cerrno>
#include <cstring>

#include "common/tool_failure.h"

namespace lumt::surcode {

PartialFile::PartialFile(const std::string& final_path)
    : final_(final_path), partial_(partial_name(final_path)) {
  if (final_.empty()) fail("no output file is named in the options");
  f_ = std::fopen(partial_.c_str(), "wb");
  if (!f_) fail("cannot write the output " + final_ + ": " + std::strerror(errno));
}

PartialFile::~PartialFile() {
  if (f_) std::fclose(f_);
  if (!committed_) std::remove(partial_.c_str());
}

void PartialFile::write(const void* data, size_t bytes) {
  if (bytes && std::fwrite(data, 1, bytes, f_) != bytes)
    fail("cannot write the output " + final_ + ": " + std::strerror(errno));
}

void PartialFile::commit() {
  // Closing flushes buffered bytes, so a full disk may show up only here; the rename must wait for
  // this result.
  const bool closed = std::fclose(f_) == 0;
  // Cleared before any failure is raised, so the destructor cannot close the stream twice.
  f_ = nullptr;
  if (!closed || std::rename(partial_.c_str(), final_.c_str()) != 0)
    fail("cannot complete the output " + final_ + ": " + std::strerror(errno));
  committed_ = true;
}

}  // namespace lumt::surcode
