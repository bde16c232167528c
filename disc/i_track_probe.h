#pragma once
#include <string>

#include "core/i_tool_runner.h"
#include "probe/stream_info.h"

namespace lum {

// What admission learns about a music file, with the tools of `runner` (a
// job's own, on its worker thread).
class ITrackProbe {
 public:
  virtual ~ITrackProbe() = default;
  // The stream properties eac3to reports; empty fields when it cannot read
  // the file.
  virtual StreamInfo probe(IToolRunner& runner, const std::string& path) = 0;
  // For a DTSWAV candidate: true when Tranzcode finds a multichannel DTS
  // stream, in which case `info` gets its format and channels.
  virtual bool probe_dtswav(IToolRunner& runner, const std::string& path, StreamInfo& info) = 0;
};

}  // namespace lum
