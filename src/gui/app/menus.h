#pragma once
// The menus of the main window. Menu 128 is the main window's own, shown while no child window
// is open; each kind of child window brings the menu of its template's resource id.

#include <functional>

class QAction;
class QMenuBar;

namespace tavlon::gui {

inline constexpr int kMainMenuId = 128;

// The command's action, or nullptr when the command has none (a separator is not a command).
using ActionLookup = std::function<QAction*(int commandId)>;

// Replaces the contents of bar with menu menuId.
void BuildMenuBar(QMenuBar* bar, int menuId, const ActionLookup& actionFor);

} // namespace tavlon::gui
