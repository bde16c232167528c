/*
 * Supplies the mode box's texts, ordered so that index equals PictureMode value.
 */
#include "designer/picture_mode.h"

#include "core/encoding.h"

namespace lum {

std::vector<std::string> picture_mode_items() {
  return {G("无背景图模式"), G("单一背景模式"), G("随机背景模式"), G("按曲目换背景"),
          G("按曲目换图片")};
}

}  // namespace lum
