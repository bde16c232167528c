#pragma once
// The records of an ISO 9660 file system (level 1 names, one extent per
// file): the primary volume descriptor, the descriptor set terminator, the
// volume recognition sequence that announces UDF beside it, directory
// records and path table records.
#include <cstdint>
#include <string>

#include "image_time.h"

namespace lumauth::iso::iso9660 {

inline constexpr uint32_t kSector = 2048;
inline constexpr uint32_t kFirstDescriptor = 16;

struct PrimaryVolume {
  std::string name;  // d-characters, at most 32
  ImageTime made;
  uint32_t sectors = 0;
  uint32_t path_table_bytes = 0;
  uint32_t little_endian_table = 0, big_endian_table = 0;  // sectors
  std::string root_record;                                 // 34 bytes
};
std::string primary_volume(const PrimaryVolume& v);
std::string set_terminator();
// "BEA01", "NSR02" or "TEA01": the sectors that follow the terminator.
std::string recognition(const char* id);

// A directory record. `name`: a file's "NAME.EXT;1", a folder's name, or
// "\0" (the folder itself) and "\1" (its parent).
std::string directory_record(const std::string& name, uint32_t sector, uint32_t bytes, bool folder,
                             const ImageTime& made);
std::string path_table_record(const std::string& name, uint32_t sector, uint16_t parent, bool big_endian);

}  // namespace lumauth::iso::iso9660
