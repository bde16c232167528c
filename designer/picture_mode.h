#pragma once
// The picture modes: which background each track picture gets.
#include <string>
#include <vector>

namespace lum {

enum class PictureMode : int {
  NoBackground = 0,        // 无背景图模式: the design canvas as it is
  SingleBackground = 1,    // 单一背景模式: one picture for all tracks
  RandomBackground = 2,    // 随机背景模式: a random pool picture per track
  TrackBackground = 3,     // 按曲目换背景: the track's own picture under the labels
  TrackPicture = 4,        // 按曲目换图片: the track's own picture alone, with its logo strip
};
inline constexpr int kPictureModeCount = 5;

// The items of the mode box, in order (GBK).
std::vector<std::string> picture_mode_items();

// Modes 2 to 4 take pictures from the pool.
inline bool uses_pool(PictureMode m) { return static_cast<int>(m) >= 2; }

}  // namespace lum
