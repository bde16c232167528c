#pragma once
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace lumt {

// The demuxer for a raw audio stream whose first bytes leave no doubt what
// it is (AC3, E-AC3, DTS, FLAC), or nullptr to let FFmpeg probe. Naming it
// skips the probe, which runs every demuxer's test over up to 16 KiB and
// costs a short AC3 or DTS report about half its time.
const AVInputFormat* format_by_signature(const std::string& path);

}  // namespace lumt
