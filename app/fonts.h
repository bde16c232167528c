#pragma once
namespace lum {

// Makes the Chinese font names the program asks for ("宋体", "楷体",
// "华文楷体", ...) resolve to the free CJK fonts installed with it, both in
// fontconfig (for everything drawn through it) and in Qt's own font
// substitutions. Call before the first widget is made.
void install_font_aliases();

// The aliases and the windows' font, "宋体" 9 points; needs the application.
void use_program_fonts();

}  // namespace lum
