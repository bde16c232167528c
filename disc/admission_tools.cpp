#include "disc/admission_tools.h"

#include "core/file_ops.h"
#include "disc/convert_for_disc.h"
#include "probe/eac3to_probe.h"
#include "probe/tranzcode_probe.h"

namespace lum {

StreamInfo ToolTrackProbe::probe(const std::string& path) {
  StreamInfo info;
  probe_with_eac3to(runner_, tools_folder_, path, info);
  return info;
}

bool ToolTrackProbe::probe_dtswav(const std::string& path, StreamInfo& info) {
  return probe_with_tranzcode(runner_, tools_folder_, path, info);
}

std::string ToolTrackConverter::convert(const std::string& source, TargetId target,
                                        bool is_dtswav, long long sample_rate_hz, int channels,
                                        SoundType sound) {
  return convert_track_for_disc(runner_, surcode_, paths_, source, target, is_dtswav,
                                sample_rate_hz, channels, sound);
}

bool FileSystemCopier::copy(const std::string& from, const std::string& to) {
  return fs::copy_file(from, to);
}

}  // namespace lum
