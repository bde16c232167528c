#pragma once
// Conversion between the GBK texts used inside the program and the UTF-8 /
// UTF-16 of the file system, process arguments and Qt. GB18030 is used on the
// GBK side: it is a superset of GBK.
//
// No Linux file name is lost: a name is any string of bytes, and each byte
// that is not part of valid UTF-8 is carried as a reserved private-use
// character (U+E000 + byte - 0x80), so utf8_to_gbk then gbk_to_utf8 gives
// back the very same bytes, and so does to_qstring then from_qstring.
#include <QString>
#include <string>
#include <string_view>

namespace lum {

// File-system names, process arguments and other outside bytes, both ways.
std::string utf8_to_gbk(std::string_view utf8);
std::string gbk_to_utf8(std::string_view gbk);

// Texts for libraries that need valid UTF-8: a name's odd bytes stay as their
// reserved characters. Bytes of the GBK text that are not GB18030 are copied.
std::string gbk_to_text_utf8(std::string_view gbk);
std::string text_utf8_to_gbk(std::string_view utf8);

// Length of the valid UTF-8 character at s[i] (0: not valid UTF-8 there); its
// code point goes to `decoded` when given.
size_t utf8_char_length(std::string_view s, size_t i, char32_t* decoded = nullptr);

QString to_qstring(std::string_view gbk);
std::string from_qstring(const QString& s);

// A fixed text of the program, written as UTF-8 in the source, in GBK.
inline std::string G(std::string_view utf8) { return utf8_to_gbk(utf8); }

}  // namespace lum
