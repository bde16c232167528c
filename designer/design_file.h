#pragma once
// The plain text of a design file: the album label's record, the track
// label's record and the background picture's file name, each ended by the
// record delimiter. A label record is 14 fields joined by "θ". The file holds
// this text enciphered (design_cipher.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/design_label.h"

namespace lum {

// Fixed text of 29 printable ASCII characters ending each record.
extern const std::string_view kDesignRecordDelimiter;
// "θ" in GBK.
const std::string& design_field_separator();

std::string label_record(const DesignLabel& label);
// Takes the 14 fields into `label` (font face, size, angle, colour, effect,
// alignment, bold, italic, underline, caption, left, top, width, height);
// false, with `label` untouched, when the record has another field count.
bool apply_label_record(std::string_view record, DesignLabel& label);

std::string design_text(const DesignLabel& album, const DesignLabel& track,
                        const std::string& background);
// The records of a design text; a delimiter at the very end starts no
// further record, an empty piece between two delimiters counts.
std::vector<std::string> design_records(std::string_view plain);

// Every piece between separators, empty ones included (also a last one);
// separators match only at character starts.
std::vector<std::string> split_fields(std::string_view s, std::string_view separator);

}  // namespace lum
