/*
 * Reads and rewrites the frame-size field of DTS core frames, so an encoder's frame can be
 * lengthened with zero bytes and still describe itself correctly.
 */
#include "common/dts_framing.h"

#include "common/tool_failure.h"

namespace lumt {

int dts_core_frame_bytes(const uint8_t* p, int size) {
  if (size < 10 || p[0] != 0x7F || p[1] != 0xFE || p[2] != 0x80 || p[3] != 0x01) return 0;
  // sync(32) FTYPE(1) SHORT(5) CPF(1) NBLKS(7) FSIZE(14): FSIZE starts at bit 46.
  const unsigned fsize = ((p[5] & 0x03u) << 12) | (unsigned(p[6]) << 4) | (p[7] >> 4);
  // The field holds the size less one.
  return int(fsize) + 1;
}

void pad_dts_frame(AVPacket* pkt, int frame_bytes) {
  const int have = pkt->size;
  // The packet must be exactly one whole frame, since padding goes at its end.
  if (dts_core_frame_bytes(pkt->data, have) != have || have > frame_bytes) fail("unexpected DTS frame from the encoder");
  if (have == frame_bytes) return;
  check_av(av_grow_packet(pkt, frame_bytes - have), "out of memory");
  for (int i = have; i < frame_bytes; ++i) pkt->data[i] = 0;
  const unsigned fsize = unsigned(frame_bytes - 1);
  uint8_t* p = pkt->data;
  // For 2013 bytes the field is 2012, or 0x7DC: 0 goes into the low bits of p[5], 0x7D into p[6]
  // and 0xC into the high half of p[7]. The neighbouring bits are kept.
  p[5] = uint8_t((p[5] & ~0x03u) | (fsize >> 12));
  p[6] = uint8_t(fsize >> 4);
  p[7] = uint8_t((p[7] & 0x0Fu) | ((fsize & 0x0Fu) << 4));
}

}  // namespace lumt
