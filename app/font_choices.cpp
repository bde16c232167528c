/*
 * Builds the list of font families a user can pick, installed ones first, then the program's own
 * Chinese names that are still missing.
 */
#include "app/font_choices.h"

namespace lum {

QStringList program_font_names() {
  return {QString::fromUtf8("宋体"), QString::fromUtf8("楷体"), QString::fromUtf8("华文楷体"),
          QString::fromUtf8("黑体")};
}

QStringList font_choices(const QStringList& installed, const QStringList& program_fonts) {
  QStringList out;
  for (const QString& family : installed)
    if (!family.startsWith('@')) out << family;
  // Testing against the growing result also drops a name repeated within program_fonts.
  for (const QString& family : program_fonts)
    if (!out.contains(family) && !family.startsWith('@')) out << family;
  return out;
}

}  // namespace lum
