/*
 * Reads a file's identity from stat and its ISO 9660 volume size from the descriptor, then
 * compares that size with the file's length to tell a cut-off image. Paths come in as GBK and are
 * converted for the system call.
 */
#include "burn/image_file.h"

#include <sys/stat.h>

#include "core/encoding.h"
#include "core/file_ops.h"

namespace lumauth {

namespace {

// The primary volume descriptor: sector 16, type 1, "CD001"; the volume
// space size (in logical blocks, little-endian half of a both-endian
// field) at byte 80, the block size at 128.
constexpr size_t kDescriptorAt = 16 * kDiscSector;
constexpr size_t kVolumeBlocksAt = 80;
constexpr size_t kBlockSizeAt = 128;

uint32_t little_endian(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  // Goes from the highest byte down, so the bytes 00 08 give 0x0800, or 2048. The caller must make
  // sure that the field lies within `s`.
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}

}  // namespace

std::optional<ImageIdentity> image_identity(const std::string& path) {
  struct stat st {};
  if (::stat(lum::gbk_to_utf8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return ImageIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                       static_cast<int64_t>(st.st_size),
                       static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

int64_t iso_volume_bytes(const std::string& path) {
  const std::optional<std::string> head = lum::fs::read_plain_file(path, kDescriptorAt + kDiscSector);
  // A full descriptor sector is required here, which keeps the fixed offsets below inside `pvd`.
  if (!head || head->size() < kDescriptorAt + kDiscSector) return -1;
  const std::string pvd = head->substr(kDescriptorAt);
  if (pvd[0] != 1 || pvd.compare(1, 5, "CD001") != 0) return -1;
  const int64_t blocks = little_endian(pvd, kVolumeBlocksAt, 4);
  const int64_t block_size = little_endian(pvd, kBlockSizeAt, 2);
  // The product is taken in 64 bits, as a 32-bit block count times the block size can pass 4 GiB.
  return block_size > 0 ? blocks * block_size : -1;
}

std::string incomplete_image_text(const std::string& path) {
  const int64_t volume = iso_volume_bytes(path);
  const int64_t size = lum::fs::size_of(path);
  // A file longer than its volume is accepted, since trailing padding loses nothing. A volume of
  // 1000 sectors in a file of 400 is reported with both counts.
  if (volume < 0 || size >= volume) return {};
  return "镜像不完整：它的卷有" + std::to_string(volume / kDiscSector) + "个扇区，文件里只有" +
         std::to_string(size / kDiscSector) + "个（刻录或复制没有做完）";
}

}  // namespace lumauth
