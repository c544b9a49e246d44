#pragma once
// The zoom gestures of the windows that zoom (the code matrix, the result lists, the book viewer,
// the imported text's source):
// Ctrl+= (or Ctrl++) and Ctrl+- step through the code matrix's zoom steps, Ctrl+0 goes back to
// the normal size, and Ctrl+wheel steps once a notch.

#include <optional>

class QFont;
class QKeyEvent;
class QWheelEvent;

namespace tavlon::gui {

// The zoom a key asks for from zoom; nothing for a key that is not a zoom key.
std::optional<int> ZoomForKey(const QKeyEvent& event, int zoom);
// The zoom a wheel turn with Ctrl asks for; nothing without Ctrl or without a whole notch.
std::optional<int> ZoomForWheel(const QWheelEvent& event, int zoom);
// font at zoom percent of its size (pixels or points, as it was made).
QFont ZoomedFont(const QFont& font, int zoom);

} // namespace tavlon::gui
