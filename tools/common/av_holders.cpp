/*
 * Supplies the resampler's deleter and allocators that fail at once, so callers never have to test
 * a new frame or packet for null.
 */
#include "common/av_holders.h"

#include "common/tool_failure.h"

extern "C" {
#include <libswresample/swresample.h>
}

namespace lumt {

void ResamplerFree::operator()(SwrContext* p) const { swr_free(&p); }

FrameHolder new_frame() {
  FrameHolder f(av_frame_alloc());
  if (!f) fail("out of memory");
  return f;
}

PacketHolder new_packet() {
  PacketHolder p(av_packet_alloc());
  if (!p) fail("out of memory");
  return p;
}

}  // namespace lumt
