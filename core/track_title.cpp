#include "core/track_title.h"

#include <opencc/opencc.h>

#include <mutex>

#include "core/encoding.h"
#include "core/gbk_text.h"
#include "core/paths.h"

namespace lum {

namespace {

opencc_t t2s_converter() {
  // Never the bare name: OpenCC would look in the current folder first, where
  // any file of that name would decide the conversion.
  static opencc_t od = opencc_open(LUMAREST_OPENCC_T2S);
  return od;
}

bool has_two_byte_char(std::string_view s) {
  for (char c : s)
    if (text::is_lead_byte(c)) return true;
  return false;
}

}  // namespace

std::string to_simplified_chinese(std::string_view gbk) {
  if (!has_two_byte_char(gbk)) return std::string(gbk);
  opencc_t od = t2s_converter();
  if (od == reinterpret_cast<opencc_t>(-1)) return std::string(gbk);
  // OpenCC reads a character by its first byte and runs past the end of the
  // text on a byte that is not UTF-8: it is only ever given runs of valid
  // text, with their lengths. Other bytes stay as they are.
  const std::string utf8 = gbk_to_text_utf8(gbk);
  std::string out;
  size_t run = 0, i = 0;
  const auto flush = [&](size_t end) {
    if (end == run) return;
    char* converted = opencc_convert_utf8(od, utf8.data() + run, end - run);
    if (converted) {
      out += text_utf8_to_gbk(converted);
      opencc_convert_utf8_free(converted);
    } else {
      out += text_utf8_to_gbk(std::string_view(utf8).substr(run, end - run));
    }
  };
  while (i < utf8.size()) {
    size_t n = utf8_char_length(utf8, i);
    if (n > 0) {
      i += n;
      continue;
    }
    flush(i);
    out += utf8[i++];
    run = i;
  }
  flush(i);
  return out;
}

std::string track_title_from_path(std::string_view path, bool tidy) {
  std::string name = file_name_of(path);
  int dot = text::find_last(name, ".");
  std::string title = dot > 0 ? text::left(name, dot - 1) : std::string();
  title = text::trim(title);
  for (std::string_view c : {"\\", "/", ":", "?", "*", "<", ">", "|", "\""})
    title = text::remove_all(title, c);

  if (tidy) {
    title = text::to_lower(text::to_half_width(title));
    // The last byte of a longer title is not examined.
    size_t limit = title.size() <= 1 ? title.size() : title.size() - 1;
    size_t i = 0;
    while (i < limit) {
      char c = title[i];
      if ((c >= 'a' && c <= 'z') || text::is_lead_byte(c)) {
        title.erase(0, i);
        break;
      }
      i += text::is_lead_byte(c) ? 2 : 1;
    }
    if (!title.empty() && title[0] >= 'a' && title[0] <= 'z') title[0] = char(title[0] - 32);
  }
  return to_simplified_chinese(title);
}

}  // namespace lum
