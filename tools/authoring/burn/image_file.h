#pragma once
// What the burner needs to know of an image file: whether it is still the
// file that was checked, and whether it is whole (an ISO 9660 volume says
// its own size in its primary volume descriptor, written near its start:
// a burn stopped half-way leaves a file shorter than that).
#include <cstdint>
#include <optional>
#include <string>

#include "iso/iso9660_records.h"

namespace lumauth {

// A disc's sector, as the image's file systems count it.
inline constexpr int64_t kDiscSector = iso::iso9660::kSector;

struct ImageIdentity {
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  bool operator==(const ImageIdentity&) const = default;
};

// The file at `path` (GBK) as it is now; nothing when it is not a readable plain file.
std::optional<ImageIdentity> image_identity(const std::string& path);

// The volume's size in bytes as its primary volume descriptor says; -1 when
// the file holds no ISO 9660 volume descriptor.
int64_t iso_volume_bytes(const std::string& path);

// Empty when the file at `path` (GBK) holds the whole of its volume (or no
// volume at all); else why not (UTF-8), sectors counted.
std::string incomplete_image_text(const std::string& path);

}  // namespace lumauth
