#pragma once
// The 32 x 32 pictures of the toolbar buttons, drawn here: a quiet picture for the normal state
// and a vivid one shown while the mouse is over the button.

#include <QIcon>
#include <QPixmap>

namespace tavlon::gui {

inline constexpr int kToolbarImageSize = 32;

// The picture of a toolbar command, hot (mouse over) or normal; a blank cell for a command
// without one.
QPixmap ToolbarImage(int commandId, bool hot);

// Both pictures as one icon (normal; active = hot).
QIcon ToolbarIcon(int commandId);

} // namespace tavlon::gui
