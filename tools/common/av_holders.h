#pragma once
// Owners for what the tools open: FFmpeg's objects (common/ffmpeg_holders.h),
// the resampler and plain files, and fresh frames and packets that fail as
// a tool fails.
#include <cstdio>
#include <memory>

#include "common/ffmpeg_holders.h"

struct SwrContext;

namespace lumt {

struct ResamplerFree {
  void operator()(SwrContext* p) const;
};
struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

using ResamplerHolder = std::unique_ptr<SwrContext, ResamplerFree>;
using FileHolder = std::unique_ptr<std::FILE, FileClose>;

// Fresh objects; out of memory is a tool failure.
FrameHolder new_frame();
PacketHolder new_packet();

}  // namespace lumt
