#include "core/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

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

}  // namespace

std::string utf8_to_gbk(std::string_view utf8) {
  if (is_ascii(utf8)) return std::string(utf8);
  return convert(utf8, "GB18030", "UTF-8");
}

std::string gbk_to_utf8(std::string_view gbk) {
  if (is_ascii(gbk)) return std::string(gbk);
  return convert(gbk, "UTF-8", "GB18030");
}

QString to_qstring(std::string_view gbk) {
  std::string u = gbk_to_utf8(gbk);
  return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

std::string from_qstring(const QString& s) {
  QByteArray u = s.toUtf8();
  return utf8_to_gbk(std::string_view(u.constData(), static_cast<size_t>(u.size())));
}

}  // namespace lum
