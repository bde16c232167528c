/*
 * Turns channel layouts, rates and durations into short display text, and replaces layouts whose
 * speaker order is not a native one.
 */
#include "common/channel_text.h"

#include <cmath>
#include <cstdio>

namespace lumt {

std::string channel_text(const AVChannelLayout& layout) {
  int lfe = 0;
  // Only these orders are asked for LFE channels. A native 5.1 layout gives 6 - 1 = 5 and "5.1";
  // six unspecified channels give "6.0".
  if (layout.order == AV_CHANNEL_ORDER_NATIVE || layout.order == AV_CHANNEL_ORDER_CUSTOM) {
    if (av_channel_layout_index_from_channel(&layout, AV_CHAN_LOW_FREQUENCY) >= 0) lfe = 1;
    if (av_channel_layout_index_from_channel(&layout, AV_CHAN_LOW_FREQUENCY_2) >= 0) ++lfe;
  }
  return std::to_string(layout.nb_channels - lfe) + "." + std::to_string(lfe);
}

AVChannelLayout ordered_layout(const AVChannelLayout& layout) {
  AVChannelLayout out{};
  if (layout.order == AV_CHANNEL_ORDER_NATIVE && layout.nb_channels > 0) {
    av_channel_layout_copy(&out, &layout);
  } else {
    // Custom orders are replaced as well, and a count of zero or less becomes stereo.
    av_channel_layout_default(&out, layout.nb_channels > 0 ? layout.nb_channels : 2);
  }
  return out;
}

std::string khz_text(int sample_rate) {
  char text[32];
  // 22050 gives "22.050", then "22.05"; 48000 gives "48.000", then "48." and, with the dot
  // dropped, "48".
  std::snprintf(text, sizeof text, "%.3f", sample_rate / 1000.0);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string play_time_text(double seconds) {
  // Written as a negation so that NaN also becomes 0.
  if (!(seconds > 0)) seconds = 0;
  // 3725.6 rounds to 3726, shown as "1:02:06".
  long long total = std::llround(seconds);
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

}  // namespace lumt
