/*
 * Reads the encoders' fixed-width time texts and turns a set of present channels into an
 * assignment code. The time functions check the shape first, which keeps the fixed offsets inside
 * the string.
 */
#include "convert/surcode_options.h"

#include <cctype>

namespace lum {

bool is_time_display(const std::string& t) {
  return t.size() == 11 && t[2] == ':' && t[5] == ':' && t[8] == '.';
}

bool is_total_time(const std::string& t) {
  if (!is_time_display(t)) return false;
  size_t kept = 0;
  // The two colons and the dot count too, hence the limit of 3: 00:00:00.00 keeps 3, 00:03:20.00
  // keeps 5.
  for (char c : t) kept += c != '0';
  return kept > 3;
}

namespace {

// The two digits at `at`, or 0 when they are not digits.
int two_digits(const std::string& t, size_t at) {
  // std::isdigit needs non-negative values, so the bytes are held as unsigned char.
  const unsigned char a = t[at], b = t[at + 1];
  if (!std::isdigit(a) || !std::isdigit(b)) return 0;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

long long time_display_seconds(const std::string& t) {
  if (!is_time_display(t)) return 0;
  return two_digits(t, 0) * 3600LL + two_digits(t, 3) * 60LL + two_digits(t, 6);
}

long long time_display_centiseconds(const std::string& t) {
  if (!is_time_display(t)) return 0;
  // 00:03:20.50 gives 200 * 100 + 50 = 20050.
  return time_display_seconds(t) * 100 + two_digits(t, 9);
}

int mlp_assignment_code(const std::array<bool, 6>& p) {
  enum { L, R, SL, SR, C, LFE };
  int n = 0;
  for (bool b : p) n += b;
  if (n == 2 && p[L] && p[R]) return 1;
  if (n == 3 && p[L] && p[R] && p[LFE]) return 4;
  // Four channels without C and LFE can only be L, R, SL and SR.
  if (n == 4 && !p[C] && !p[LFE]) return 3;
  if (n == 5 && !p[C]) return 6;
  if (n == 5 && !p[LFE]) return 9;
  if (n == 6) return 17;
  return 0;
}

}  // namespace lum
