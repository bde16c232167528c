#pragma once
// Byte-string text rules for GBK texts: lengths and positions count bytes,
// positions are 1-based, and searches match only at character starts (a byte
// of 0x80 or more begins a two-byte character).
#include <string>
#include <string_view>
#include <vector>

namespace lum::text {

inline bool is_lead_byte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// 1-based position of the first occurrence at or after `from`, -1 if none.
// An empty needle is found at position 1 of a non-empty text.
int find(std::string_view hay, std::string_view needle, int from = 1);
int find_last(std::string_view hay, std::string_view needle);
inline bool contains(std::string_view hay, std::string_view needle) {
  return find(hay, needle) > 0;
}

std::string left(std::string_view s, long n);
std::string right(std::string_view s, long n);
std::string mid(std::string_view s, long pos, long n);

// Pieces between delimiters; a trailing delimiter gives no empty last piece,
// and the empty text has no pieces.
std::vector<std::string> split(std::string_view s, std::string_view delim);
std::string replace_all(std::string_view s, std::string_view needle,
                        std::string_view replacement);
std::string remove_all(std::string_view s, std::string_view needle);

// Trims ASCII spaces and full-width spaces (A1 A1) from both ends.
std::string trim(std::string_view s);
// Removes every ASCII space and full-width space.
std::string remove_blanks(std::string_view s);

std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);
std::string to_half_width(std::string_view s);

// Integers in decimal, real numbers as "%.13g" prints them.
std::string number_text(double value);
std::string number_text(long long value);
inline std::string number_text(int value) { return number_text(static_cast<long long>(value)); }

// Rounds to `decimals` places, halves away from zero.
double round_to(double value, int decimals);

// The longest leading part that forms a decimal number (sign, fraction,
// exponent allowed); 0 when the text does not start with a number.
double leading_number(std::string_view s);

}  // namespace lum::text
