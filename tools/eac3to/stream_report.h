#pragma once
#include <string>

namespace lumt {

// One line describing the audio of `path`: comma-separated pieces, the
// format word first, then "N.N channels", the play time (the only piece
// with a colon), "NN bits" where the format has a fixed depth, "NNNkbps"
// and "NN.NkHz". Containers put their own word before the track's pieces.
// Reads headers and at most a few packets, never the whole file.
std::string stream_report(const std::string& path);

}  // namespace lumt
