#pragma once
// The output-format box: its items, the description shown under it, and the
// check that the SurCode encoder a target needs is installed.
#include <string>
#include <vector>

#include "convert/conversion_target.h"
#include "musiclist/command_context.h"

namespace lum {

// The eleven items of 编码_格式, in order; index = position + 1.
std::vector<std::string> output_format_items();

// When the user picks item `index` (1..11), 标签3 first shows this caption (the
// item's line of `descriptions`, or empty for items without one), and then
// check_chosen_format's warning, if any, appears over it.
std::string output_format_caption(const std::vector<std::string>& descriptions, int index);
// For the SurCode targets: checks that the encoder is installed.
void check_chosen_format(CommandContext& ctx, int index);

// True when `target` needs no SurCode application or it was found;
// otherwise warns the user, opens the help page and gives false. Callers
// go on regardless.
bool check_encoder_installed(const InstalledApps& apps, IDialogs& dialogs, IShell& shell,
                             const ConversionTarget& target);

}  // namespace lum
