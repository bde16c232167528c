#pragma once
// Small pictures for the track lists.
#include <QPixmap>
#include <string>

namespace lumauth {

// The picture at `gbk_path` scaled into `width` by `height`; a grey box
// with a cross when there is none.
QPixmap thumbnail(const std::string& gbk_path, int width, int height);

}  // namespace lumauth
