#pragma once
// Small pictures for the track lists.
#include <QImage>
#include <QPixmap>

namespace lumauth {

// `picture` scaled into `width` by `height`; a grey box with a cross when
// there is none (null).
QPixmap thumbnail(const QImage& picture, int width, int height);

}  // namespace lumauth
