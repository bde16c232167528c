#pragma once
// Conversion between the GBK texts used inside the program and the UTF-8 /
// UTF-16 of the file system, process arguments and Qt. GB18030 is used on the
// GBK side: it is a superset of GBK, so no Linux file name is lost.
#include <QString>
#include <string>
#include <string_view>

namespace lum {

std::string utf8_to_gbk(std::string_view utf8);
std::string gbk_to_utf8(std::string_view gbk);

QString to_qstring(std::string_view gbk);
std::string from_qstring(const QString& s);

// A fixed text of the program, written as UTF-8 in the source, in GBK.
inline std::string G(std::string_view utf8) { return utf8_to_gbk(utf8); }

}  // namespace lum
