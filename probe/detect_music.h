#pragma once
#include "musiclist/command_context.h"

namespace lum {

// The "音乐检测" command: probes every checked row that has not been detected
// yet (empty channel column) and shows the stream fields in columns 4 to 9.
// Stops after the current row when the stop button is pressed.
void detect_music(CommandContext& ctx);

}  // namespace lum
