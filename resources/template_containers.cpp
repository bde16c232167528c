/*
 * Embeds two files, whose paths the build supplies as string macros, in read-only data and hands
 * them out as views. A begin and an end label surround each file, and the distance between them is
 * its length, so nothing is copied and no closing zero is added. The labels must be spelled alike
 * in the assembler text and in the declarations.
 */
#include "resources/template_containers.h"

// Both containers are assembled straight into read-only data.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl lum_dal_templates_begin\n"
    ".hidden lum_dal_templates_begin\n"
    "lum_dal_templates_begin:\n"
    ".incbin \"" LUMAREST_DAL_TEMPLATES "\"\n"
    ".globl lum_dal_templates_end\n"
    ".hidden lum_dal_templates_end\n"
    "lum_dal_templates_end:\n"
    ".balign 16\n"
    ".globl lum_wld_templates_begin\n"
    ".hidden lum_wld_templates_begin\n"
    "lum_wld_templates_begin:\n"
    ".incbin \"" LUMAREST_WLD_TEMPLATES "\"\n"
    ".globl lum_wld_templates_end\n"
    ".hidden lum_wld_templates_end\n"
    "lum_wld_templates_end:\n"
    ".previous\n");

// Declared as arrays, so the name itself is the label's address. A pointer declaration would
// instead read the file's first bytes as an address.
extern "C" const char lum_dal_templates_begin[];
extern "C" const char lum_dal_templates_end[];
extern "C" const char lum_wld_templates_begin[];
extern "C" const char lum_wld_templates_end[];

namespace lum {

std::string_view dal_template_container() {
  return {lum_dal_templates_begin, static_cast<size_t>(lum_dal_templates_end - lum_dal_templates_begin)};
}

std::string_view wld_template_container() {
  return {lum_wld_templates_begin, static_cast<size_t>(lum_wld_templates_end - lum_wld_templates_begin)};
}

}  // namespace lum
