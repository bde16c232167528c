#include "udf_descriptors.h"

#include <cstdio>

#include "field_bytes.h"

namespace lumauth::iso::udf {

namespace {

enum Tag : uint16_t {
  kPrimaryVolume = 1, kAnchor = 2, kImplementationUse = 4, kPartition = 5, kLogicalVolume = 6,
  kUnallocatedSpace = 7, kTerminator = 8, kIntegrity = 9, kFileSet = 256, kFileIdentifier = 257,
  kFileEntry = 261,
};
constexpr uint16_t kUdfRevision = 0x0102;
constexpr uint16_t kTagSerial = 1;
constexpr const char* kImplementation = "*Lumarest";

// CRC-CCITT (x^16 + x^12 + x^5 + 1, starting from 0), as descriptor tags carry it.
uint16_t crc_ccitt(const char* data, size_t size) {
  uint16_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint16_t>(static_cast<uint8_t>(data[i]) << 8);
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

// Fills the 16-byte tag of the descriptor in `b`; its CRC covers the rest.
std::string tagged(FieldBytes& b, uint16_t id, uint32_t at) {
  b.le16(0, id);
  b.le16(2, 2);  // descriptor version of ECMA-167 2nd edition, as UDF 1.02 asks
  b.le16(6, kTagSerial);
  b.le16(8, crc_ccitt(b.data() + 16, b.size() - 16));
  b.le16(10, static_cast<unsigned>(b.size() - 16));
  b.le32(12, at);
  unsigned sum = 0;
  for (size_t i = 0; i < 16; ++i)
    if (i != 4) sum += static_cast<uint8_t>(b.data()[i]);
  b.u8(4, sum & 0xFF);
  return b.take();
}

// OSTA Compressed Unicode with 8-bit characters.
void charspec(FieldBytes& b, size_t at) { b.text(at + 1, "OSTA Compressed Unicode"); }

// A d-string field: compression id, characters, used length in its last byte.
void dstring(FieldBytes& b, size_t at, size_t width, const std::string& text) {
  if (text.empty()) return;
  const std::string s = text.substr(0, width - 2);
  b.u8(at, 8);
  b.text(at + 1, s);
  b.u8(at + width - 1, static_cast<unsigned>(s.size() + 1));
}

// An entity identifier; `suffix` as its kind asks (UDF revision first for
// UDF's own identifiers).
void regid(FieldBytes& b, size_t at, const char* id, bool udf_suffix) {
  b.text(at + 1, id);
  if (udf_suffix) b.le16(at + 24, kUdfRevision);
}

// The domain, with its flags: a disc image is written once, so it says so
// (hard and soft write protection).
void domain(FieldBytes& b, size_t at) {
  regid(b, at, "*OSTA UDF Compliant", true);
  b.u8(at + 26, 0x03);
}

void long_ad(FieldBytes& b, size_t at, uint32_t bytes, uint32_t block) {
  b.le32(at, bytes);
  b.le32(at + 4, block);  // partition reference 0 follows
}

std::string primary_volume(const Volume& v, uint32_t at) {
  FieldBytes b(512);
  b.le32(16, 0);  // sequence number
  dstring(b, 24, 32, v.name);
  b.le16(56, 1), b.le16(58, 1);  // volume 1 of 1
  b.le16(60, 2), b.le16(62, 2);  // interchange level: one volume
  b.le32(64, 1), b.le32(68, 1);  // character set list: CS0
  // The volume set's name starts with 16 characters unique to this volume.
  char unique[17];
  std::snprintf(unique, sizeof unique, "%04d%02d%02d%02d%02d%02d", v.made.year, v.made.month, v.made.day,
                v.made.hour, v.made.minute, v.made.second);
  dstring(b, 72, 128, std::string(unique, 14) + "00" + v.name);
  charspec(b, 200), charspec(b, 264);
  regid(b, 344, kImplementation, false);
  b.bytes(376, v.made.udf_timestamp());
  regid(b, 388, kImplementation, false);
  return tagged(b, kPrimaryVolume, at);
}

std::string implementation_use(const Volume& v, uint32_t at) {
  FieldBytes b(512);
  b.le32(16, 1);
  regid(b, 20, "*UDF LV Info", true);
  charspec(b, 52);
  dstring(b, 116, 128, v.name);
  regid(b, 352, kImplementation, false);
  return tagged(b, kImplementationUse, at);
}

std::string partition(const Volume& v, uint32_t at) {
  FieldBytes b(512);
  b.le32(16, 2);
  b.le16(20, 1);  // allocated
  b.le16(22, 0);  // partition number
  regid(b, 24, "+NSR02", false);
  b.le32(184, 1);  // read only
  b.le32(188, v.partition_start);
  b.le32(192, v.partition_blocks);
  regid(b, 196, kImplementation, false);
  return tagged(b, kPartition, at);
}

std::string logical_volume(const Volume& v, uint32_t at) {
  FieldBytes b(446);
  b.le32(16, 3);
  charspec(b, 20);
  dstring(b, 84, 128, v.name);
  b.le32(212, kBlock);
  domain(b, 216);
  long_ad(b, 248, kBlock, v.file_set_block);
  b.le32(264, 6);  // one type 1 partition map of 6 bytes
  b.le32(268, 1);
  regid(b, 272, kImplementation, false);
  b.le32(432, v.integrity.sectors * kBlock);
  b.le32(436, v.integrity.sector);
  b.u8(440, 1), b.u8(441, 6), b.le16(442, 1), b.le16(444, 0);
  return tagged(b, kLogicalVolume, at);
}

std::string unallocated_space(uint32_t at) {
  FieldBytes b(24);
  b.le32(16, 4);
  return tagged(b, kUnallocatedSpace, at);
}

}  // namespace

std::string anchor(const Extent& main, const Extent& reserve, uint32_t at) {
  FieldBytes b(512);
  b.le32(16, main.sectors * kBlock), b.le32(20, main.sector);
  b.le32(24, reserve.sectors * kBlock), b.le32(28, reserve.sector);
  return tagged(b, kAnchor, at);
}

std::string volume_descriptor(int index, const Volume& v, uint32_t first) {
  const uint32_t at = first + static_cast<uint32_t>(index);
  switch (index) {
    case 0: return primary_volume(v, at);
    case 1: return implementation_use(v, at);
    case 2: return partition(v, at);
    case 3: return logical_volume(v, at);
    case 4: return unallocated_space(at);
    default: return terminator(at);
  }
}

std::string terminator(uint32_t at) {
  FieldBytes b(512);
  return tagged(b, kTerminator, at);
}

std::string integrity(const Volume& v, uint32_t at) {
  FieldBytes b(134);
  b.bytes(16, v.made.udf_timestamp());
  b.le32(28, 1);  // closed
  b.le64(40, v.next_unique_id);
  b.le32(72, 1);   // partitions
  b.le32(76, 46);  // implementation use bytes
  b.le32(80, 0);   // free blocks
  b.le32(84, v.partition_blocks);
  regid(b, 88, kImplementation, false);
  b.le32(120, v.files), b.le32(124, v.folders);
  b.le16(128, kUdfRevision), b.le16(130, kUdfRevision), b.le16(132, kUdfRevision);
  return tagged(b, kIntegrity, at);
}

std::string file_set(const Volume& v, uint32_t root_block, uint32_t at) {
  FieldBytes b(512);
  b.bytes(16, v.made.udf_timestamp());
  b.le16(28, 3), b.le16(30, 3);
  b.le32(32, 1), b.le32(36, 1);
  charspec(b, 48);
  dstring(b, 112, 128, v.name);
  charspec(b, 240);
  dstring(b, 304, 32, v.name);
  long_ad(b, 400, kBlock, root_block);
  domain(b, 416);
  return tagged(b, kFileSet, at);
}

std::string file_entry(const Entry& e, const ImageTime& made, uint32_t at) {
  const uint64_t extents = e.bytes == 0 ? 0 : (e.bytes + kMostExtentBytes - 1) / kMostExtentBytes;
  FieldBytes b(176 + 8 * extents);
  b.le16(20, 4);              // strategy 4: one direct entry
  b.le16(24, 1);              // at most one entry
  b.u8(27, e.folder ? 4 : 5);  // directory or plain file
  b.le16(34, 0);              // short allocation descriptors
  b.le32(36, 0xFFFFFFFF), b.le32(40, 0xFFFFFFFF);  // no owner, no group
  // Read for everyone, and a folder's search.
  constexpr uint32_t kRead = 0x08 | 0x08 << 5 | 0x08 << 10;
  constexpr uint32_t kSearch = 0x01 | 0x01 << 5 | 0x01 << 10;
  b.le32(44, e.folder ? kRead | kSearch : kRead);
  b.le16(48, e.links);
  b.le64(56, e.bytes);
  b.le64(64, (e.bytes + kBlock - 1) / kBlock);
  for (size_t time : {72, 84, 96}) b.bytes(time, made.udf_timestamp());
  b.le32(108, 1);  // checkpoint
  regid(b, 128, kImplementation, false);
  b.le64(160, e.unique_id);
  b.le32(172, static_cast<uint32_t>(8 * extents));
  uint64_t left = e.bytes;
  for (uint64_t i = 0; i < extents; ++i) {
    const uint64_t bytes = left < kMostExtentBytes ? left : kMostExtentBytes;
    b.le32(176 + 8 * i, static_cast<uint32_t>(bytes));
    b.le32(180 + 8 * i, e.first_block + static_cast<uint32_t>(i * (kMostExtentBytes / kBlock)));
    left -= bytes;
  }
  return tagged(b, kFileEntry, at);
}

std::string file_identifier(Identifies what, const std::string& name, uint32_t entry_block, uint64_t unique_id,
                            uint32_t first_block, size_t offset) {
  const size_t name_bytes = what == Identifies::Parent ? 0 : name.size() + 1;
  FieldBytes b((38 + name_bytes + 3) / 4 * 4);
  b.le16(16, 1);  // file version
  b.u8(18, what == Identifies::Parent ? 0x0A : what == Identifies::Folder ? 0x02 : 0x00);
  b.u8(19, static_cast<unsigned>(name_bytes));
  long_ad(b, 20, kBlock, entry_block);
  b.le32(32, static_cast<uint32_t>(unique_id));  // UDF keeps the entry's unique id here, after 2 flag bytes
  if (name_bytes) {
    b.u8(38, 8);
    b.text(39, name);
  }
  return tagged(b, kFileIdentifier, first_block + static_cast<uint32_t>(offset / kBlock));
}

}  // namespace lumauth::iso::udf
