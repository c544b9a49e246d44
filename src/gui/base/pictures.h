#pragma once
// The pictures of the splash window and the About box. They are drawn in code, so they stay
// sharp at any screen scale and need no image files: a small code matrix of the opening of
// Genesis at row width 50, where Torah stands in one column, beside the program's name.

#include <QPixmap>
#include <QSize>

namespace tavlon::gui {

// Sizes in device-independent pixels.
inline constexpr QSize kSplashPictureSize{480, 300};
inline constexpr QSize kAboutPictureSize{96, 160};

// devicePixelRatio: the scale of the screen the picture goes to (2 on a doubled screen); the
// picture keeps its size in device-independent pixels.
QPixmap SplashPicture(qreal devicePixelRatio = 1.0);
QPixmap AboutPicture(qreal devicePixelRatio = 1.0);

} // namespace tavlon::gui
