#pragma once
#include <QStringList>

namespace lum {

// The Chinese font names the program makes resolve to its free CJK fonts
// (see fonts.h); a user picks them like installed families.
QStringList program_font_names();

// The font families offered in "字体名称": the installed ones in the order
// the system lists them, without vertical-writing fonts (names beginning
// with "@"), then those of `program_fonts` not among them.
QStringList font_choices(const QStringList& installed, const QStringList& program_fonts);

}  // namespace lum
