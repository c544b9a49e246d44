#pragma once
// The 32 x 32 pictures of the toolbar buttons, drawn here in colour; a little brighter while the
// mouse is over the button, and grey and faded while the command cannot run.

#include <QIcon>
#include <QPixmap>

namespace tavlon::gui {

inline constexpr int kToolbarImageSize = 32;

enum class ToolbarState { Normal, Hot, Disabled };

// The picture of a toolbar command in one state, drawn for a screen of the given pixel ratio; a
// blank cell for a command without one.
QPixmap ToolbarImage(int commandId, ToolbarState state, qreal ratio = 1.0);

// The three pictures as one icon (active = hot), at the plain and the doubled scale.
QIcon ToolbarIcon(int commandId);

} // namespace tavlon::gui
