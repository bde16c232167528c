/*
 * Follows a path through an ISO 9660 image, starting at the root record inside the primary volume
 * descriptor. Each find_entry call yields the extent in which the next name is searched, and any
 * failure ends the walk with no result.
 */
#include "iso_extents.h"

#include <QFile>

namespace lumauth {

namespace {

constexpr qint64 kSector = 2048;
constexpr qint64 kPrimaryDescriptor = 16;
constexpr int kRootRecord = 156;
// A directory larger than this is not one genisoimage wrote for a disc.
constexpr uint32_t kMostDirectoryBytes = 1 << 20;

uint32_t le32(const QByteArray& b, int at) {
  // The uint8_t casts stop bytes above 127 from being sign-extended.
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

// ISO 9660 stores these numbers twice, little-endian first; offsets 2 and 10 are the little-endian
// copies of sector and length.
IsoExtent extent_of(const QByteArray& record, int at) { return {le32(record, at + 2), le32(record, at + 10)}; }

// The entry `name` of the directory at `dir`: a file's name carries ";1".
std::optional<IsoExtent> find_entry(QFile& image, const IsoExtent& dir, const QString& name, bool folder) {
  if (dir.bytes > kMostDirectoryBytes || !image.seek(qint64(dir.sector) * kSector)) return std::nullopt;
  const QByteArray b = image.read(dir.bytes);
  for (int at = 0; at < b.size();) {
    const int length = uint8_t(b[at]);
    if (length == 0) {  // records do not cross a sector: on to the next
      // From offset 2000 this goes to 2048.
      at = int((at / kSector + 1) * kSector);
      continue;
    }
    // The shortest record is 33 fixed bytes and a one-byte name; this check also keeps the
    // fixed-offset reads below within the buffer.
    if (at + length > b.size() || length < 34) return std::nullopt;
    const int name_length = uint8_t(b[at + 32]);
    const QByteArray entry = b.mid(at + 33, name_length);
    const bool is_folder = uint8_t(b[at + 25]) & 0x02;
    if (is_folder == folder && (entry == name.toLatin1() || entry == (name + ";1").toLatin1()))
      return extent_of(b, at);
    at += length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<IsoExtent> iso_file_extent(const QString& path, const QStringList& names) {
  QFile image(path);
  if (names.isEmpty() || !image.open(QIODevice::ReadOnly) || !image.seek(kPrimaryDescriptor * kSector))
    return std::nullopt;
  const QByteArray descriptor = image.read(kSector);
  if (descriptor.size() != kSector || descriptor[0] != 1 || descriptor.mid(1, 5) != "CD001") return std::nullopt;
  std::optional<IsoExtent> at = extent_of(descriptor, kRootRecord);
  // Every name but the last must be a folder and the last a file; the loop stops at the first one
  // not found.
  for (int i = 0; at && i < names.size(); ++i) at = find_entry(image, *at, names[i], i + 1 < names.size());
  return at;
}

}  // namespace lumauth
