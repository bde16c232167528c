#include "common/stream_signature.h"

#include <cstdio>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/ac3_parser.h>
}

namespace lumt {
namespace {

// Room for a whole first frame and the start of the next: an E-AC3 frame
// is at most 4 KiB, a DTS core frame at most 16 KiB.
constexpr size_t kHeadBytes = 16384 + 8;

// AC3 or E-AC3 when the file opens on a frame and the next frame follows it
// at once: the test FFmpeg's own probe makes, short of counting seven frames.
const AVInputFormat* dolby_format(const uint8_t* head, size_t size) {
  uint8_t bsid = 0, next_bsid = 0;
  uint16_t frame = 0, next_frame = 0;
  if (size < 8 || head[0] != 0x0B || head[1] != 0x77) return nullptr;
  if (av_ac3_parse_header(head, size, &bsid, &frame) < 0 || frame == 0 || frame + 8u > size) return nullptr;
  if (av_ac3_parse_header(head + frame, size - frame, &next_bsid, &next_frame) < 0) return nullptr;
  if ((bsid > 10) != (next_bsid > 10)) return nullptr;
  return av_find_input_format(bsid > 10 ? "eac3" : "ac3");
}

// A DTS core frame in its 16-bit big-endian form, followed at once by the
// next core frame or by its DTS-HD extension. The 14-bit and little-endian
// forms are rarer and left to the probe.
const AVInputFormat* dts_format(const uint8_t* head, size_t size) {
  static const uint8_t core_sync[4] = {0x7F, 0xFE, 0x80, 0x01};
  static const uint8_t hd_sync[4] = {0x64, 0x58, 0x20, 0x25};
  if (size < 8 || std::memcmp(head, core_sync, 4) != 0) return nullptr;
  const size_t frame = (size_t(head[5] & 0x03) << 12 | size_t(head[6]) << 4 | head[7] >> 4) + 1;
  if (frame < 96 || frame + 4 > size) return nullptr;
  if (std::memcmp(head + frame, core_sync, 4) != 0 && std::memcmp(head + frame, hd_sync, 4) != 0) return nullptr;
  return av_find_input_format("dts");
}

// A native FLAC file: its marker, then the stream-info block it must begin with.
const AVInputFormat* flac_format(const uint8_t* head, size_t size) {
  if (size < 8 || std::memcmp(head, "fLaC", 4) != 0 || (head[4] & 0x7F) != 0) return nullptr;
  return av_find_input_format("flac");
}

}  // namespace

const AVInputFormat* format_by_signature(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return nullptr;
  uint8_t head[kHeadBytes];
  const size_t size = std::fread(head, 1, sizeof head, f.get());
  for (auto* test : {dolby_format, dts_format, flac_format})
    if (const AVInputFormat* format = test(head, size)) return format;
  return nullptr;
}

}  // namespace lumt
