/*
 * Implements byte-position text rules for GBK strings, along with rounding and conversion between
 * numbers and text. Searches and splitting share one walk over character starts, which begins at
 * the first byte even for a later start position, because a byte in the middle cannot by itself be
 * told to be a lead or a trail byte. Replacing, trimming, case mapping and width conversion step
 * through the text by the same rule in loops of their own. No state is kept between calls, so they
 * may come in any order.
 */
#include "core/gbk_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lum::text {

namespace {

// Calls f(i) for every 0-based character start i of s; stops when f returns true.
template <typename F>
int scan_starts(std::string_view s, size_t from, F&& f) {
  size_t i = 0;
  while (i < s.size()) {
    // Characters before `from` are still walked, so a `from` inside a two-byte character moves on
    // to the next start: for bytes B0 A1 41 and from 1, f first sees 2.
    if (i >= from && f(i)) return static_cast<int>(i);
    i += is_lead_byte(s[i]) ? 2 : 1;
  }
  return -1;
}

bool matches_at(std::string_view hay, size_t i, std::string_view needle) {
  // Callers keep i within hay; a larger i would make the unsigned subtraction wrap.
  return hay.size() - i >= needle.size() && hay.compare(i, needle.size(), needle) == 0;
}

}  // namespace

int find(std::string_view hay, std::string_view needle, int from) {
  if (hay.empty()) return -1;
  if (from < 1) from = 1;
  // An empty needle matches at `from` itself, as long as that position lies inside the text.
  if (needle.empty()) return from <= static_cast<int>(hay.size()) ? from : -1;
  int i = scan_starts(hay, static_cast<size_t>(from - 1),
                      [&](size_t p) { return matches_at(hay, p, needle); });
  return i < 0 ? -1 : i + 1;
}

int find_last(std::string_view hay, std::string_view needle) {
  if (hay.empty()) return -1;
  if (needle.empty()) return 1;
  int last = -1;
  scan_starts(hay, 0, [&](size_t p) {
    // The scan is never stopped, so each later match overwrites the earlier one, overlapping
    // matches included.
    if (matches_at(hay, p, needle)) last = static_cast<int>(p) + 1;
    return false;
  });
  return last;
}

std::string left(std::string_view s, long n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string right(std::string_view s, long n) {
  if (n <= 0) return {};
  // Handled first so that the subtraction below cannot wrap.
  if (static_cast<size_t>(n) >= s.size()) return std::string(s);
  return std::string(s.substr(s.size() - static_cast<size_t>(n)));
}

std::string mid(std::string_view s, long pos, long n) {
  // substr throws for a start beyond the end, so such positions leave here; too large an n is
  // simply cut at the end.
  if (pos < 1 || static_cast<size_t>(pos) > s.size() || n <= 0) return {};
  return std::string(s.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(n)));
}

std::vector<std::string> split(std::string_view s, std::string_view delim) {
  std::vector<std::string> pieces;
  if (s.empty()) return pieces;
  if (delim.empty()) {
    pieces.emplace_back(s);
    return pieces;
  }
  size_t start = 0;
  scan_starts(s, 0, [&](size_t p) {
    // The test against start skips matches overlapping the delimiter just taken: "aaa" split by
    // "aa" gives "" and "a".
    if (p >= start && matches_at(s, p, delim)) {
      pieces.emplace_back(s.substr(start, p - start));
      start = p + delim.size();
    }
    return false;
  });
  if (start < s.size()) pieces.emplace_back(s.substr(start));
  return pieces;
}

std::string replace_all(std::string_view s, std::string_view needle,
                        std::string_view replacement) {
  if (needle.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // Inserted text is not searched again, so a replacement that contains the needle cannot loop.
    if (matches_at(s, i, needle)) {
      out += replacement;
      i += needle.size();
      continue;
    }
    // A lead byte that ends the text counts as one byte, which keeps i within the text.
    size_t len = is_lead_byte(s[i]) && i + 1 < s.size() ? 2 : 1;
    out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

std::string remove_all(std::string_view s, std::string_view needle) {
  return replace_all(s, needle, {});
}

namespace {
constexpr std::string_view kFullWidthSpace = "\xA1\xA1";
}

std::string trim(std::string_view s) {
  // Leading blanks are whole characters from the start; trailing ones are
  // found by walking character starts so a trail byte is never taken for one.
  size_t begin = 0;
  while (begin < s.size()) {
    if (s[begin] == ' ') { ++begin; continue; }
    if (matches_at(s, begin, kFullWidthSpace)) { begin += 2; continue; }
    break;
  }
  size_t end = begin;  // end of the last non-blank character
  size_t i = begin;
  while (i < s.size()) {
    size_t len = is_lead_byte(s[i]) && i + 1 < s.size() ? 2 : 1;
    bool blank = s[i] == ' ' || (len == 2 && matches_at(s, i, kFullWidthSpace));
    i += len;
    // A later non-blank moves end past inner blanks, which therefore stay: "  a b " gives begin 2
    // and end 5.
    if (!blank) end = i;
  }
  return std::string(s.substr(begin, end - begin));
}

std::string remove_blanks(std::string_view s) {
  return remove_all(remove_all(s, " "), kFullWidthSpace);
}

namespace {
template <typename F>
std::string map_single_bytes(std::string_view s, F&& f) {
  std::string out(s);
  size_t i = 0;
  while (i < out.size()) {
    // A trail byte may equal an ASCII letter, such as 0x41, so both bytes are stepped over
    // unchanged.
    if (is_lead_byte(out[i])) { i += 2; continue; }
    out[i] = f(out[i]);
    ++i;
  }
  return out;
}
}  // namespace

std::string to_lower(std::string_view s) {
  return map_single_bytes(s, [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; });
}

std::string to_upper(std::string_view s) {
  return map_single_bytes(s, [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; });
}

std::string to_half_width(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80 || i + 1 >= s.size()) {
      out += s[i++];
      continue;
    }
    auto b1 = static_cast<unsigned char>(s[i + 1]);
    // Maps to 0x21..0x7E: A3 C1 becomes 0x41, "A".
    if (b0 == 0xA3 && b1 >= 0xA1 && b1 <= 0xFE) out += char(b1 - 0x80);
    else if (b0 == 0xA1 && b1 == 0xA1) out += ' ';
    else if (b0 == 0xA1 && b1 == 0xAB) out += '~';
    else if (b0 == 0xA1 && (b1 == 0xEE || b1 == 0xEF)) out += '*';
    else out.append(s.substr(i, 2));
    i += 2;
  }
  return out;
}

std::string number_text(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.13g", value);
  return buf;
}

std::string number_text(long long value) { return std::to_string(value); }

double round_to(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  // The tiny addition lifts values stored just under a half: 1.005 to 2 decimals scales to about
  // 100.5000000001, adding 0.5 floors to 101, and the result is 1.01.
  double magnitude = std::fabs(value) + 1e-12;
  double r = std::floor(magnitude * scale + 0.5) / scale;
  // Rounding the magnitude and then restoring the sign turns -2.5 into -3, not -2.
  return std::copysign(r, value);
}

double leading_number(std::string_view s) {
  // strtod also accepts hex, infinities and leading blanks; the rule wants a
  // plain decimal number at the very start, so the span is measured by hand.
  size_t i = 0;
  auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t int_start = i;
  while (digit(i)) ++i;
  size_t digits = i - int_start;
  if (i < s.size() && s[i] == '.') {
    size_t k = i + 1;
    while (digit(k)) ++k;
    digits += k - i - 1;
    // Accepts ".5" and "5."; a lone "." has no digits and yields 0 below.
    if (k - i - 1 > 0 || digits > 0) i = k;
  }
  if (digits == 0) return 0.0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t k = i + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    // An exponent mark without digits stays outside the span, so "2e+" reads as 2.
    if (digit(k)) {
      while (digit(k)) ++k;
      i = k;
    }
  }
  // The copy supplies the terminating null that strtod needs and a string_view may lack; "-1.5e2x"
  // gives -150.
  return std::strtod(std::string(s.substr(0, i)).c_str(), nullptr);
}

}  // namespace lum::text
