/*
 * Decides from eac3to's fields whether a file calls for a Tranzcode run, and reads that tool's
 * report line by line into the same fields.
 */
#include "probe/tranzcode_report.h"

#include "core/gbk_text.h"
#include "core/paths.h"
#include "probe/report_text.h"

namespace lum {

bool is_dtswav_candidate(std::string_view path, const StreamInfo& info) {
  return is_two_channels(channel_count_of(info)) &&
         text::contains("[wav][dts]", extension_of(path)) && info.kbps == "1411" &&
         info.khz == "44.1";
}

bool apply_tranzcode_report(std::string_view report, StreamInfo& info) {
  for (const auto& line : text::split(normalise_report(report), "\r\n")) {
    if (text::contains(line, "filetype:")) {
      auto pieces = text::split(line, ":");
      if (pieces.size() >= 2) info.format = pieces[1];
    } else if (text::contains(line, "channels:")) {
      auto pieces = text::split(line, "[");
      // "channels:6[5.1]" splits at "[" into "channels:6" and "5.1]"; without the "]" that leaves
      // 5.1.
      if (pieces.size() >= 2) info.channels = text::remove_all(pieces[1], "]");
    }
  }
  // Without a usable channels line, the count already in `info` decides.
  return is_more_than_two_channels(channel_count_of(info));
}

}  // namespace lum
