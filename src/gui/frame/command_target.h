#pragma once
// A view that handles commands of the main window's menus (export, save and load words, print)
// implements this; the main frame asks the active child window's view.

namespace tavlon::gui {

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // Whether the view handles the command and it can run now.
    virtual bool IsCommandEnabled(int commandId) const = 0;
    virtual void OnCommand(int commandId) = 0;
};

} // namespace tavlon::gui
