#include "core/encoding.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace lum {

namespace {

// Converts with iconv; an invalid byte is copied through unchanged so that a
// text never silently loses characters.
std::string convert(std::string_view in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.resize(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  while (src_left > 0) {
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
      continue;
    }
    // EILSEQ or EINVAL: keep the byte and go on.
    if (dst_left == 0) {
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
    }
    *dst++ = *src++;
    --dst_left;
    --src_left;
  }
  out.resize(static_cast<size_t>(dst - out.data()));
  iconv_close(cd);
  return out;
}

bool is_ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A file name is any string of bytes. A byte that is not part of valid UTF-8
// becomes one reserved private-use character, U+E000 + (byte - 0x80), which
// GB18030 holds as a two-byte character; the way back turns it into that
// byte again. A name that really holds one of these characters has its
// bytes escaped the same way, so every byte string comes back unchanged.
constexpr char32_t kEscapeFirst = 0xE000;
constexpr char32_t kEscapeEnd = 0xE080;

bool is_escape(char32_t c) { return c >= kEscapeFirst && c < kEscapeEnd; }

// The GB18030 form of each escape, as iconv writes it.
const std::array<std::string, 128>& escape_forms() {
  static const std::array<std::string, 128> forms = [] {
    std::array<std::string, 128> f;
    for (char32_t i = 0; i < 128; ++i) {
      const char32_t c = kEscapeFirst + i;
      const char utf8[3] = {static_cast<char>(0xE0 | (c >> 12)),
                            static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                            static_cast<char>(0x80 | (c & 0x3F))};
      f[i] = convert(std::string_view(utf8, 3), "GB18030", "UTF-8");
    }
    return f;
  }();
  return forms;
}

}  // namespace

size_t utf8_char_length(std::string_view s, size_t i, char32_t* decoded) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const size_t left = s.size() - i;
  if (left == 0) return 0;
  const unsigned char c = b(0);
  size_t n;
  char32_t cp;
  if (c < 0x80) {
    if (decoded) *decoded = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (left < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not text.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  if (decoded) *decoded = cp;
  return n;
}

std::string utf8_to_gbk(std::string_view utf8) {
  if (is_ascii(utf8)) return std::string(utf8);
  const auto& escapes = escape_forms();
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 2);
  size_t run = 0;  // start of the valid text not yet converted
  size_t i = 0;
  const auto flush = [&](size_t end) {
    if (end > run) out += convert(utf8.substr(run, end - run), "GB18030", "UTF-8");
  };
  while (i < utf8.size()) {
    char32_t c = 0;
    size_t n = utf8_char_length(utf8, i, &c);
    if (n > 0 && !is_escape(c)) {
      i += n;
      continue;
    }
    flush(i);
    if (n == 0) n = 1;
    for (size_t k = 0; k < n; ++k)
      out += escapes[static_cast<unsigned char>(utf8[i + k]) - 0x80];
    i += n;
    run = i;
  }
  flush(i);
  return out;
}

std::string gbk_to_utf8(std::string_view gbk) {
  if (is_ascii(gbk)) return std::string(gbk);
  std::string u = convert(gbk, "UTF-8", "GB18030");
  // Escapes back to their bytes: U+E000..U+E07F are EE 80 80 .. EE 81 BF.
  std::string out;
  out.reserve(u.size());
  for (size_t i = 0; i < u.size(); ++i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(u[i + k]); };
    if (b(0) == 0xEE && i + 2 < u.size() && (b(1) == 0x80 || b(1) == 0x81) &&
        (b(2) & 0xC0) == 0x80) {
      out += static_cast<char>(0x80 + ((b(1) & 0x01) << 6) + (b(2) & 0x3F));
      i += 2;
    } else {
      out += u[i];
    }
  }
  return out;
}

std::string gbk_to_text_utf8(std::string_view gbk) {
  if (is_ascii(gbk)) return std::string(gbk);
  return convert(gbk, "UTF-8", "GB18030");
}

std::string text_utf8_to_gbk(std::string_view utf8) {
  if (is_ascii(utf8)) return std::string(utf8);
  return convert(utf8, "GB18030", "UTF-8");
}

QString to_qstring(std::string_view gbk) {
  std::string u = gbk_to_text_utf8(gbk);
  return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

std::string from_qstring(const QString& s) {
  QByteArray u = s.toUtf8();
  return text_utf8_to_gbk(std::string_view(u.constData(), static_cast<size_t>(u.size())));
}

}  // namespace lum
