#pragma once
// What an image holds, as its file systems describe it: folders under the
// root (a DVD's AUDIO_TS and VIDEO_TS) and their files, each in one run of
// sectors. Sectors are absolute: from the start of the image.
#include <cstdint>
#include <string>
#include <vector>

#include "image_time.h"

namespace lumauth::iso {

struct ImageFile {
  std::string name;  // "VIDEO_TS.IFO": capitals, digits and "_", 8.3
  uint32_t sector = 0;
  uint64_t bytes = 0;
};

struct ImageFolder {
  std::string name;
  std::vector<ImageFile> files;
};

struct ImageTree {
  std::vector<ImageFolder> folders;
};

// One run of the file systems' own bytes, at `sector`.
struct RecordedSectors {
  uint32_t sector = 0;
  std::string bytes;
};

// The sector the files' data may start at: everything before it belongs to
// the file systems of `tree` (its names count, not its sectors).
uint32_t first_data_sector(const ImageTree& tree);

// The file systems (ISO 9660 and UDF 1.02, sharing each file's sectors)
// of `tree`, whose data ends before `data_end`; the image is then
// data_end + 1 sectors long, the last holding UDF's second anchor.
std::vector<RecordedSectors> file_systems(const ImageTree& tree, const std::string& volume, const ImageTime& made,
                                          uint32_t data_end);

}  // namespace lumauth::iso
