/*
 * Compares a disc with its image sector by sector and reports how many differ or cannot be read.
 * verify_drive takes libburn's turn and grabs the drive, then passes it to verify_written, which
 * takes no lock itself. A disc shorter than the image is reported without reading any data;
 * otherwise both are read in step, chunk by chunk, with `stop` looked at before each chunk.
 */
#include "burn/verify.h"

#include <libburn/libburn.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "burn/burn_library.h"
#include "burn/image_file.h"
#include "core/encoding.h"

namespace lumauth {

using namespace burn;

namespace {

constexpr int64_t kChunkSectors = 16;  // 32 KiB a read, as drives like them
constexpr size_t kSectorsNamed = 10;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string sectors_named(const VerifyReport& r) {
  std::string text;
  for (const int64_t s : r.first_bad) text += (text.empty() ? "" : "、") + std::to_string(s);
  // The dots show that more sectors are bad than the list names.
  if (r.bad > static_cast<int64_t>(r.first_bad.size())) text += "……";
  return text;
}

}  // namespace

VerifyReport verify_written(const Drive& drive, const std::string& image, const std::atomic<bool>& stop,
                            const BurnListener& listener) {
  VerifyReport r;
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(lum::gbk_to_utf8(image).c_str(), "rb"));
  const std::optional<ImageIdentity> id = image_identity(image);
  if (!in || !id) {
    r.message = "校验失败：读不出镜像文件 " + lum::gbk_to_utf8(image);
    return r;
  }
  // Rounded up, so a partly filled last sector counts: with 2048-byte sectors, 5000 bytes make 3.
  r.sectors = (id->size + kDiscSector - 1) / kDiscSector;
  int readable = 0;
  // If the capacity cannot be read, the comparison goes ahead. With 900 of 1000 sectors readable,
  // 100 are bad and the first is number 900, as sectors count from 0.
  if (burn_get_read_capacity(drive.handle(), &readable, 0) > 0 && readable < r.sectors) {
    r.bad = r.sectors - readable;
    r.first_bad.push_back(readable);
    r.message = "校验失败：光盘上只有" + std::to_string(readable) + "个扇区，镜像有" + std::to_string(r.sectors) +
                "个（光盘没有写完）";
    return r;
  }
  BurnStatus status;
  status.phase = BurnPhase::Verifying;
  status.total = id->size;
  RateMeter meter;
  std::vector<char> disc(kChunkSectors * kDiscSector), want(kChunkSectors * kDiscSector);
  for (int64_t sector = 0; sector < r.sectors; sector += kChunkSectors) {
    if (stop) {
      r.stopped = true;
      r.message = "校验被停止";
      return r;
    }
    const int64_t count = std::min(kChunkSectors, r.sectors - sector);
    const size_t bytes = std::fread(want.data(), 1, static_cast<size_t>(count * kDiscSector), in.get());
    // The image's last sector may be short; the disc's is padded with zeros.
    std::memset(want.data() + bytes, 0, static_cast<size_t>(count * kDiscSector) - bytes);
    // Starts at 0 and decides what was read: if only five sectors of a chunk arrive, those are
    // compared and the rest count as bad.
    off_t got = 0;
    burn_read_data(drive.handle(), sector * kDiscSector, disc.data(), count * kDiscSector, &got, 2);
    for (int64_t i = 0; i < count; ++i) {
      const bool read = (i + 1) * kDiscSector <= got;
      if (read && std::memcmp(disc.data() + i * kDiscSector, want.data() + i * kDiscSector, kDiscSector) == 0)
        continue;
      ++r.bad;
      if (r.first_bad.size() < kSectorsNamed) r.first_bad.push_back(sector + i);
    }
    // Capped at the image's size, because the padded last sector would overshoot it. Reaching the
    // total exactly also makes the meter let the final status through.
    status.done = std::min<int64_t>((sector + count) * kDiscSector, id->size);
    if (meter.measure(status) && listener) listener(status);
  }
  r.ok = r.bad == 0;
  r.message = r.ok ? "校验通过：光盘上的" + std::to_string(r.sectors) + "个扇区与镜像完全一致"
                   : "校验失败：有" + std::to_string(r.bad) + "个扇区与镜像不同或读不出（扇区" + sectors_named(r) + "）";
  return r;
}

VerifyReport verify_drive(const DriveChoice& choice, const std::string& image, const std::atomic<bool>& stop,
                          const BurnListener& listener) {
  // Held through the grab and the whole comparison. The mutex is not recursive, so a thread
  // already holding the turn must call verify_written instead.
  const auto turn = burn_library_turn();
  std::string error;
  const std::unique_ptr<Drive> drive = Drive::grab(choice, error);
  if (!drive) {
    VerifyReport r;
    r.message = "校验失败：" + error;
    return r;
  }
  return verify_written(*drive, image, stop, listener);
}

}  // namespace lumauth
