#pragma once
#include <cstdint>

extern "C" {
#include <libavcodec/packet.h>
}

namespace lumt {

// DVD-Video carries DTS at the "1536" rate as 2013-byte frames of 512
// samples at 48 kHz (1509.75 kbit/s). FFmpeg's encoder only makes frames of
// a multiple of four bytes, so we encode 2012-byte frames and grow each to
// 2013 bytes with one padding byte, fixing the frame-size field to match.
constexpr int kDvdDtsFrameBytes = 2013;
constexpr int64_t kDvdDtsEncoderBitRate = 1509000;  // gives 2012-byte frames at 48 kHz
constexpr int64_t kDvdDtsBitRate = 1509750;

// Grows a core frame in `pkt` to `frame_bytes` and rewrites its FSIZE field.
void pad_dts_frame(AVPacket* pkt, int frame_bytes);

// Bytes of the DTS core frame starting at `p` (big-endian 16-bit form), 0 if
// `p` holds no core sync word.
int dts_core_frame_bytes(const uint8_t* p, int size);

}  // namespace lumt
