/*
 * Keeps the table of disc kinds and looks rows up by number. The table is built once, on first
 * use, and pointers into it stay valid until the program exits.
 */
#include "project/disc_kind.h"

namespace lum {

// Rows stand in the order of the DiscKind values, because disc_kind_info finds them by position:
// kind 3, AudioDvd, is index 2.
const std::array<DiscKindInfo, kDiscKindCount>& disc_kinds() {
  static const std::array<DiscKindInfo, kDiscKindCount> kinds = {{
      {DiscKind::DtsAudioDvd, "DTS-Audio-DVD", "DTS-Audio-DVD音乐光盘", "DTS-Audio-DVD音乐光碟",
       "有下列标志之一的可播放", ProjectFamily::DvdLab,
       {"dts", "1510", "48", false}, TargetId::DtsDvd, ".dts", {180, 90}},
      {DiscKind::DvdAudio, "DVD-Audio光盘", "DVD-Audio音乐光盘", "DVD-Audio音乐光碟",
       "有以下标志之一的才可播放", ProjectFamily::DiscWelder,
       {"mlp", nullptr, nullptr, false}, TargetId::Mlp, ".mlp", {180, 90}},
      {DiscKind::AudioDvd, "Audio-DVD光盘", "Audio-DVD音乐光盘", "Audio-DVD音乐光碟",
       "一般的DVD播放机均可播放", ProjectFamily::DvdLab,
       {"wav", nullptr, nullptr, true}, TargetId::WavDvd, ".wav", {606, 172}},
      {DiscKind::Ac3AudioDvd, "AC3-Audio-DVD", "AC3-Audio-DVD音乐光盘", "AC3-Audio-DVD音乐光碟",
       "一般的DVD播放机均可播放", ProjectFamily::DvdLab,
       {"ac3", "448", "48", false}, TargetId::Ac3, ".ac3", {522, 173}},
  }};
  return kinds;
}

const DiscKindInfo* disc_kind_info(int kind) {
  if (kind < 1 || kind > kDiscKindCount) return nullptr;
  return &disc_kinds()[static_cast<size_t>(kind - 1)];
}

}  // namespace lum
