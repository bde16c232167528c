#pragma once
#include <functional>

#include "convert/i_surcode_encoder.h"
#include "musiclist/command_context.h"

namespace lum {

// The "转换格式" command: converts every checked row into target
// `target_index` (1..11, the position in the output-format box + 1) under
// output_root + the target's folder. A row whose output exists reads
// "已经存在！" unless `replace_existing` (替换已有文件) is checked; it is
// asked for each row as the row is converted, so ticking the box while a run
// goes on counts from the next row. DTS(CD)
// and MLP go through `surcode`. At the end it offers to open the target
// folder and writes the failed tracks to "失败曲目.txt" beside the program.
// The source files are never changed.
void convert_music(CommandContext& ctx, int target_index,
                   const std::function<bool()>& replace_existing, ISurCodeEncoder& surcode);

}  // namespace lum
