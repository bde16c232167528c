#include "probe/eac3to_report.h"

#include "core/gbk_text.h"
#include "core/paths.h"
#include "probe/report_text.h"

namespace lum {

namespace {

// The text before the first `word`, or nothing when the piece lacks it.
bool take_before(const std::string& piece, std::string_view word, std::string& field) {
  int at = text::find(piece, word);
  if (at < 0) return false;
  field = text::left(piece, at - 1);
  return true;
}

std::string format_of(const std::string& first_piece) {
  // The tool may print progress marks or other noise ahead of the format word.
  std::string piece = first_piece;
  for (size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] >= 'a' && piece[i] <= 'z') {
      piece.erase(0, i);
      break;
    }
  }
  int paren = text::find(piece, "(");
  return paren < 0 ? piece : text::left(piece, paren - 1);
}

}  // namespace

StreamInfo parse_eac3to_report(std::string_view report, std::string_view path) {
  StreamInfo info;
  auto pieces = text::split(normalise_report(report), ",");
  if (!pieces.empty()) info.format = format_of(pieces.front());
  for (size_t i = 1; i < pieces.size(); ++i) {
    const std::string& p = pieces[i];
    // The order matters: "48khz(core:dts" must count as a play time, and a
    // piece with both "channels" and ":" as channels.
    if (take_before(p, "channels", info.channels)) continue;
    if (text::contains(p, ":")) {
      info.duration = p;
      continue;
    }
    if (take_before(p, "bits", info.bits)) continue;
    if (take_before(p, "kbps", info.kbps)) continue;
    take_before(p, "khz", info.khz);
  }
  if (extension_of(path) == "ape") info.channels = "2.0";
  return info;
}

}  // namespace lum
