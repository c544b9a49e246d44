#pragma once
// The save dialog of a picture file (a matrix, a chart): PNG, SVG or PDF.

#include "base/picture_format.h"

#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace tavlon::gui {

// Asks where to save a picture, starting at suggested. The dialog adds the chosen type's suffix
// to a name without a picture suffix, so it asks before replacing the file that is really
// written. The name and the chosen type; nothing when cancelled.
std::optional<std::pair<QString, PictureFormat>>
AskPictureFile(QWidget* parent, const QString& title, const QString& suggested);

} // namespace tavlon::gui
