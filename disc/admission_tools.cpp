/*
 * Forwards admission's probe, convert and copy calls to the functions that do the work, adding the
 * tools folder, encoder or paths held since construction.
 */
#include "disc/admission_tools.h"

#include "core/file_ops.h"
#include "disc/convert_for_disc.h"
#include "probe/eac3to_probe.h"
#include "probe/tranzcode_probe.h"

namespace lum {

StreamInfo ToolTrackProbe::probe(IToolRunner& runner, const std::string& path) {
  // The probe reports through this object, so whatever it does not set keeps its default.
  StreamInfo info;
  probe_with_eac3to(runner, tools_folder_, path, info);
  return info;
}

bool ToolTrackProbe::probe_dtswav(IToolRunner& runner, const std::string& path, StreamInfo& info) {
  return probe_with_tranzcode(runner, tools_folder_, path, info);
}

std::string ToolTrackConverter::convert(IToolRunner& runner, const DiscConversion& conversion) {
  return convert_track_for_disc(runner, surcode_, paths_, conversion);
}

bool FileSystemCopier::copy(const std::string& from, const std::string& to) {
  return fs::copy_file(from, to);
}

}  // namespace lum
