#include "common/mix_options.h"

#include <cmath>

#include "common/tool_failure.h"

extern "C" {
#include <libswresample/swresample.h>
}

namespace lumt {

AVChannelLayout mixed_layout(const AVChannelLayout& source, const MixOptions& mix) {
  AVChannelLayout out{};
  if (mix.to_stereo || mix.to_dpl) {
    av_channel_layout_from_mask(&out, AV_CH_LAYOUT_STEREO);
  } else if (mix.at_most_6 && source.nb_channels > 6) {
    const bool side = av_channel_layout_index_from_channel(&source, AV_CHAN_SIDE_LEFT) >= 0;
    av_channel_layout_from_mask(&out, side ? AV_CH_LAYOUT_5POINT1 : AV_CH_LAYOUT_5POINT1_BACK);
  } else {
    av_channel_layout_copy(&out, &source);
  }
  return out;
}

std::vector<double> mix_matrix(const AVChannelLayout& source, const AVChannelLayout& target, const MixOptions& mix) {
  if (!(mix.to_stereo || mix.to_dpl) || av_channel_layout_compare(&source, &target) == 0) return {};
  // Built in a 64 x 64 scratch matrix (FFmpeg 5.1 writes past a tight one),
  // then compacted to out rows of in gains.
  constexpr int kMax = 64;
  if (source.nb_channels > kMax || target.nb_channels > kMax) fail("too many channels");
  std::vector<double> scratch(size_t(kMax) * kMax, 0.0);
  const AVMatrixEncoding enc = mix.to_dpl ? AV_MATRIX_ENCODING_DPLII : AV_MATRIX_ENCODING_NONE;
  // Normalised (max gain sum 1) so that a full-scale source cannot clip.
  check_av(swr_build_matrix2(&source, &target, M_SQRT1_2, M_SQRT1_2, mix.mix_lfe ? M_SQRT1_2 : 0.0, 1.0, 1.0,
                             scratch.data(), kMax, enc, nullptr),
           "cannot build the downmix");
  std::vector<double> m(size_t(source.nb_channels) * target.nb_channels);
  for (int o = 0; o < target.nb_channels; ++o)
    for (int i = 0; i < source.nb_channels; ++i) m[size_t(o) * source.nb_channels + i] = scratch[size_t(o) * kMax + i];
  return m;
}

}  // namespace lumt
