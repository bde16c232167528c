#pragma once
#include "musiclist/command_context.h"

namespace lum {

// The "提取音轨" command: splits every checked file into one WAV per speaker
// channel, output_root + "音轨/" + title + "." + channel + ".wav", then opens
// that folder. A DTSWAV file is split by Tranzcode and its files renamed into
// the same scheme; a rename never replaces an earlier file.
void extract_tracks(CommandContext& ctx);

}  // namespace lum
