/*
 * Converts two labels and a background name to one text and back. design_text joins two
 * label_record results and the name; for reading, design_records cuts the text at the delimiters
 * and apply_label_record fills a label from one piece. Both cuts go through split_fields. Numbers
 * from a file are forced into fixed ranges, so a damaged file cannot bring in extreme sizes or
 * positions.
 */
#include "designer/design_file.h"

#include <algorithm>
#include <cmath>

#include "core/encoding.h"
#include "core/gbk_text.h"

namespace lum {

const std::string_view kDesignRecordDelimiter = "~~LUMAREST~DESIGN~RECORD~END~";

const std::string& design_field_separator() {
  static const std::string s = G("θ");
  return s;
}

namespace {

const std::string& yes_text() {
  static const std::string s = G("真");
  return s;
}
const std::string& no_text() {
  static const std::string s = G("假");
  return s;
}

// A field read as a decimal number and kept as a whole number. A damaged
// file may hold anything here, so the value is held to the given range.
int whole_number(std::string_view field, int lowest, int highest) {
  double v = text::leading_number(field);
  // clamp does not catch a NaN, so values that are not finite are handled first.
  if (!std::isfinite(v)) return lowest;
  // Halves go to the even neighbour in the default rounding mode: 12.5 gives 12, 13.5 gives 14.
  v = std::nearbyint(v);
  // Clamped while still a double, because converting one that does not fit into an int is
  // undefined. A font size of 99999 becomes 4096.
  return static_cast<int>(std::clamp(v, static_cast<double>(lowest), static_cast<double>(highest)));
}

}  // namespace

std::vector<std::string> split_fields(std::string_view s, std::string_view separator) {
  std::vector<std::string> pieces;
  // Positions are one-based, as text::find counts them. In "aθbθ", with two bytes per θ, matches
  // at 2 and 5 move start to 4 and 7, giving "a", "b" and an empty last piece.
  int start = 1;
  for (;;) {
    int at = text::find(s, separator, start);
    if (at <= 0) {
      pieces.emplace_back(s.substr(static_cast<size_t>(start - 1)));
      return pieces;
    }
    pieces.emplace_back(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(at - start)));
    start = at + static_cast<int>(separator.size());
  }
}

std::string label_record(const DesignLabel& l) {
  const std::string& sep = design_field_separator();
  auto flag = [](bool b) { return b ? yes_text() : no_text(); };
  std::string r;
  // The order of the fields is the file format; apply_label_record reads them back by index, so
  // both must change together.
  r += l.font_face + sep;
  r += text::number_text(l.font_size) + sep;
  r += text::number_text(l.font_angle) + sep;
  r += text::number_text(static_cast<long long>(color_number(l.color))) + sep;
  r += text::number_text(l.effect) + sep;
  r += text::number_text(l.alignment) + sep;
  r += flag(l.bold) + sep + flag(l.italic) + sep + flag(l.underline) + sep;
  r += l.caption + sep;
  r += text::number_text(l.left) + sep + text::number_text(l.top) + sep;
  r += text::number_text(l.width) + sep + text::number_text(l.height);
  return r;
}

bool apply_label_record(std::string_view record, DesignLabel& l) {
  auto f = split_fields(record, design_field_separator());
  if (f.size() != 14) return false;
  // Large enough for any canvas, yet left + width and top + height stay far below the int limit.
  constexpr int kFar = 1 << 20;
  l.font_face = f[0];
  l.font_size = whole_number(f[1], 1, 4096);
  l.font_angle = whole_number(f[2], -3600, 3600);
  l.color = rgb_of_color_number(static_cast<uint32_t>(whole_number(f[3], 0, 0xFFFFFF)));
  l.effect = whole_number(f[4], 0, 3);
  l.alignment = whole_number(f[5], 0, 2);
  l.caption = f[9];
  l.left = whole_number(f[10], -kFar, kFar);
  l.top = whole_number(f[11], -kFar, kFar);
  l.width = whole_number(f[12], 0, kFar);
  l.height = whole_number(f[13], 0, kFar);
  // Anything but the exact yes text counts as no.
  l.bold = f[6] == yes_text();
  l.italic = f[7] == yes_text();
  l.underline = f[8] == yes_text();
  return true;
}

std::string design_text(const DesignLabel& album, const DesignLabel& track,
                        const std::string& background) {
  std::string t = label_record(album);
  t += kDesignRecordDelimiter;
  t += label_record(track);
  t += kDesignRecordDelimiter;
  t += background;
  t += kDesignRecordDelimiter;
  return t;
}

std::vector<std::string> design_records(std::string_view plain) {
  if (plain.empty()) return {};
  auto pieces = split_fields(plain, kDesignRecordDelimiter);
  // Drops one empty piece at most. With no background the text ends in two delimiters and splits
  // into four pieces, the last two empty; three remain, and the third is the empty name.
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

}  // namespace lum
