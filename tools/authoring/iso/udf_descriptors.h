#pragma once
// The descriptors of a read-only UDF 1.02 file system, as a DVD player
// reads it beside ISO 9660 (the "UDF bridge"): the anchor, the volume
// descriptor sequence, the integrity record, the file set, and a File
// Entry with its File Identifiers for every folder and file. Each function
// returns one descriptor with its tag filled in; `at` is where it is
// recorded (an absolute sector for volume structures, a block of the
// partition for file structures), as its tag must tell.
#include <cstdint>
#include <string>

#include "image_time.h"

namespace lumauth::iso::udf {

inline constexpr uint32_t kBlock = 2048;
// The most bytes one allocation extent may hold: its length has 30 bits,
// and an extent ends on a block.
inline constexpr uint64_t kMostExtentBytes = (uint64_t(1) << 30) - kBlock;

// A descriptor sequence's extent, in absolute sectors.
struct Extent {
  uint32_t sector = 0;
  uint32_t sectors = 0;
};

// What the volume's descriptors tell.
struct Volume {
  std::string name;  // ASCII, at most 30 characters
  ImageTime made;
  uint32_t partition_start = 0;    // absolute sector
  uint32_t partition_blocks = 0;
  uint32_t file_set_block = 0;     // partition block of the file set descriptor
  Extent integrity;
  uint32_t files = 0, folders = 0;
  uint64_t next_unique_id = 0;
};

std::string anchor(const Extent& main, const Extent& reserve, uint32_t at);
// The volume descriptor sequence in its order (primary, implementation
// use, partition, logical volume, unallocated space, terminator), each a
// sector from `first`.
std::string volume_descriptor(int index, const Volume& v, uint32_t first);
inline constexpr int kVolumeDescriptors = 6;
std::string integrity(const Volume& v, uint32_t at);
std::string terminator(uint32_t at);
std::string file_set(const Volume& v, uint32_t root_block, uint32_t at);

struct Entry {
  bool folder = false;
  uint64_t bytes = 0;        // a folder: the bytes of its identifiers
  uint32_t first_block = 0;  // where the bytes lie, in one run of blocks
  uint16_t links = 1;
  uint64_t unique_id = 0;
};
std::string file_entry(const Entry& e, const ImageTime& made, uint32_t at);

enum class Identifies { Parent, Folder, File };
// A File Identifier naming `name` (ASCII) whose File Entry is at
// `entry_block`; recorded at byte `offset` of the folder's bytes, which
// begin at `first_block`.
std::string file_identifier(Identifies what, const std::string& name, uint32_t entry_block, uint64_t unique_id,
                            uint32_t first_block, size_t offset);

}  // namespace lumauth::iso::udf
