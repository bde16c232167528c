#pragma once
// Opening media for the authoring stand-ins; the owners of FFmpeg's
// objects are the tools' (common/ffmpeg_holders.h).
#include <string>

#include "common/ffmpeg_holders.h"

namespace lumauth {

// Opens a file for reading by its path (GBK), always as a plain file: a name
// with a colon is never read as a protocol. Null when it cannot be opened or
// its streams cannot be found.
lumt::InputContextHolder open_media(const std::string& gbk_path);

std::string av_error_text(int code);

}  // namespace lumauth
