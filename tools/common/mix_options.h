#pragma once
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace lumt {

// The channel reshaping a conversion asks for.
struct MixOptions {
  bool to_stereo = false;    // plain stereo fold-down
  bool to_dpl = false;       // Dolby Pro Logic II stereo
  bool at_most_6 = false;    // fold anything wider than 5.1 down to 5.1
  bool mix_lfe = false;      // keep the LFE in a stereo fold-down
  bool phase_shift = false;  // 90 degree shift of the surrounds before a stereo fold-down
};

// The layout a source ends up in under `mix`.
AVChannelLayout mixed_layout(const AVChannelLayout& source, const MixOptions& mix);

// Gains from `source` to `target` (rows: target channels) for a requested
// fold-down; empty when the default mapping of the resampler is right.
std::vector<double> mix_matrix(const AVChannelLayout& source, const AVChannelLayout& target, const MixOptions& mix);

}  // namespace lumt
