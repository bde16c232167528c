/*
 * Builds ISO 9660 records as byte strings, putting fields at fixed offsets over zeroed bytes.
 * Volume descriptors fill a whole sector, while directory and path table records are as long as
 * their names need. Sectors and lengths come from the caller.
 */
#include "iso9660_records.h"

#include "field_bytes.h"

namespace lumauth::iso::iso9660 {

namespace {

// A volume descriptor's sector: type, "CD001" or another standard's
// identifier, version 1.
FieldBytes descriptor(unsigned type, const char* id) {
  FieldBytes b(kSector);
  b.u8(0, type);
  b.text(1, id);
  b.u8(6, 1);
  return b;
}

}  // namespace

std::string primary_volume(const PrimaryVolume& v) {
  FieldBytes b = descriptor(1, "CD001");
  b.padded(8, "", 32);  // system
  b.padded(40, v.name, 32);
  b.both32(80, v.sectors);
  b.both16(120, 1), b.both16(124, 1);  // volume 1 of a set of 1
  b.both16(128, kSector);
  b.both32(132, v.path_table_bytes);
  b.le32(140, v.little_endian_table);
  b.be32(148, v.big_endian_table);
  // Must be exactly 34 bytes to fill 156 to 189, right up to the next field.
  b.bytes(156, v.root_record);
  b.padded(190, v.name, 128);  // volume set
  b.padded(318, "", 128), b.padded(446, "", 128);
  b.padded(574, "LUMAREST", 128);  // application
  b.padded(702, "", 37), b.padded(739, "", 37), b.padded(776, "", 37);
  const std::string date = v.made.volume_date();
  b.bytes(813, date), b.bytes(830, date);
  // Sixteen zero digits mean that no expiry date is set; the zone byte after them stays 0.
  b.text(847, "0000000000000000"), b.bytes(864, date);
  b.u8(881, 1);  // file structure version
  return b.take();
}

std::string set_terminator() { return descriptor(255, "CD001").take(); }

std::string recognition(const char* id) { return descriptor(0, id).take(); }

std::string directory_record(const std::string& name, uint32_t sector, uint32_t bytes, bool folder,
                             const ImageTime& made) {
  // Each record starts on an even byte.
  FieldBytes b((33 + name.size() + 1) / 2 * 2);
  // The padding counts too: "VIDEO_TS" gives 33 + 8 = 41, stored as 42.
  b.u8(0, static_cast<unsigned>(b.size()));
  b.both32(2, sector);
  b.both32(10, bytes);
  b.bytes(18, made.record_date());
  b.u8(25, folder ? 0x02 : 0x00);
  b.both16(28, 1);
  b.u8(32, static_cast<unsigned>(name.size()));
  b.text(33, name);
  return b.take();
}

std::string path_table_record(const std::string& name, uint32_t sector, uint16_t parent, bool big_endian) {
  // The size doesn't depend on the byte order, so one length serves both tables. The root's
  // one-byte name takes 10 bytes, "VIDEO_TS" 16.
  FieldBytes b((8 + name.size() + 1) / 2 * 2);
  b.u8(0, static_cast<unsigned>(name.size()));
  if (big_endian) b.be32(2, sector), b.be16(6, parent);
  else b.le32(2, sector), b.le16(6, parent);
  b.text(8, name);
  return b.take();
}

}  // namespace lumauth::iso::iso9660
